#pragma once

#include <QDate>
#include <QDateTime>

namespace qo::platform::system {

// The current date and time; fixed in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
};

// The machine's clock, in local time.
class SystemClock : public Clock {
public:
    QDate today() const override;
    QDateTime now() const override;
};

// A clock that shows the time it was given until it is given another.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    void set(const QDateTime& at) { at_ = at; }
    void advance(qint64 seconds) { at_ = at_.addSecs(seconds); }
    QDate today() const override { return at_.date(); }
    QDateTime now() const override { return at_; }

private:
    QDateTime at_;
};

} // namespace qo::platform::system

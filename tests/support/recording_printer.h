#pragma once

#include <QPrinter>
#include <QStringList>
#include <memory>

namespace qo::test {

// A printer that prints nowhere: it keeps the text drawn on each page, in drawing order, so a test can
// read what a printout holds. A4 paper at 300 dpi; everything but text is dropped, and so is text whose
// baseline the painter's clip leaves off the paper.
class RecordingPrinter : public QPrinter {
public:
    RecordingPrinter();
    ~RecordingPrinter() override;

    // The text drawn on each page: one string per page, its pieces joined by single blanks.
    QStringList pages() const;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace qo::test

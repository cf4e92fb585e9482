#pragma once

#include <QPlainTextEdit>

namespace qo::platform::forms {

// Multi-line plain text with a maximum length (0 = none). A line break counts two characters, as it is
// stored (CR LF). Typed or pasted text beyond the limit is cut at the insertion.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget* parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

    // Length as stored: characters plus one more per line break.
    static int storedLength(const QString& plainText);

private:
    void onContentsChange(int position, int removed, int added);

    int maxLength_ = 0;
    bool trimming_ = false;
};

} // namespace qo::platform::forms

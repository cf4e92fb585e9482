#pragma once

#include <QWidget>

namespace qo::platform::grid {

class Grid;

// The footers under a grid's columns: bold blue texts following the heading's sections and scroll.
class FooterStrip : public QWidget {
    Q_OBJECT
public:
    explicit FooterStrip(Grid* grid);
    int stripHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Grid* grid_;
};

} // namespace qo::platform::grid

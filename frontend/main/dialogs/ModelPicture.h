// The explanatory pictures of the model dialogs: a wall in section with the
// soil, the water tables, the loads, the springs or the anchor, labelled
// with the symbols the dialogs' fields use.
#pragma once

#include <QWidget>

namespace truvex {

enum class PictureKind { WallConfiguration, Surcharge, ConcentratedLoads, Springs, Tieback };

class TModelPicture : public QWidget {
    Q_OBJECT
public:
    explicit TModelPicture(PictureKind kind, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {260, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureKind kind_;
};

}  // namespace truvex

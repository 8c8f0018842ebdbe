#pragma once
// Draws the screen viewer's current frame where the viewer says the picture is
// (zoomed and panned). A new frame replaces the texture in the same scene-graph
// update, so nothing blank shows between two frames.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::ui {

class ScreenViewer;

class ScreenFrameItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/phone/screen_viewer/screen_viewer.h")
    Q_PROPERTY(orvane::ui::ScreenViewer *viewer READ viewer WRITE setViewer NOTIFY viewerChanged)

public:
    explicit ScreenFrameItem(QQuickItem *parent = nullptr);

    ScreenViewer *viewer() const { return m_viewer; }
    void setViewer(ScreenViewer *viewer);

Q_SIGNALS:
    void viewerChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<ScreenViewer> m_viewer;
    qint64 m_shownImage = 0; // cacheKey of the image the texture holds
};

} // namespace orvane::ui

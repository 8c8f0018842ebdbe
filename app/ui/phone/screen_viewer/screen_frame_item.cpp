// The screen viewer's picture in the scene graph.
#include "ui/phone/screen_viewer/screen_frame_item.h"

#include "ui/phone/screen_viewer/screen_viewer.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace orvane::ui {

ScreenFrameItem::ScreenFrameItem(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void ScreenFrameItem::setViewer(ScreenViewer *viewer)
{
    if (m_viewer == viewer)
        return;
    if (m_viewer)
        disconnect(m_viewer, nullptr, this, nullptr);
    m_viewer = viewer;
    if (m_viewer)
        connect(m_viewer, &ScreenViewer::pictureChanged, this, &QQuickItem::update);
    Q_EMIT viewerChanged();
    update();
}

QSGNode *ScreenFrameItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (!m_viewer || m_viewer->image().isNull() || !window()) {
        delete node;
        m_shownImage = 0;
        return nullptr;
    }
    const QImage &image = m_viewer->image();
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_shownImage = 0;
    }
    if (image.cacheKey() != m_shownImage) {
        // The node frees the texture it replaces.
        node->setTexture(window()->createTextureFromImage(image));
        m_shownImage = image.cacheKey();
    }
    node->setRect(m_viewer->pictureRect());
    node->setSourceRect(QRectF(QPointF(), QSizeF(image.size())));
    return node;
}

} // namespace orvane::ui

/*
 * Draws one SVG file as an icon: paint() converts its rectangle to device pixels and gets the
 * picture from pixmap(), which renders only what QPixmapCache does not already hold.
 */
#include "ui/controls/svg_icon_engine.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

namespace ui {

SvgIconEngine::SvgIconEngine(QString resourcePath) : m_path(std::move(resourcePath)) {}

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) {
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  // A 16x16 rectangle at ratio 2 asks for 32x32 pixels, so nothing is scaled up on drawing.
  QPixmap image = pixmap(rect.size() * ratio, mode, state);
  image.setDevicePixelRatio(ratio);
  painter->drawPixmap(rect, image);
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) {
  if (size.isEmpty()) return QPixmap();
  // The state is left out because it does not change the picture; the mode stays in, since
  // disabled icons are altered below.
  const QString cacheKey =
      QStringLiteral("diskarta-svg:%1:%2x%3:%4").arg(m_path).arg(size.width()).arg(size.height()).arg(int(mode));
  QPixmap image;
  if (QPixmapCache::find(cacheKey, &image)) return image;

  image = QPixmap(size);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(m_path);
  {
    // The block ends this painter before the pixmap is read or replaced below.
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
  }
  if (mode == QIcon::Disabled) {
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, image, &option);
    // A style that returns a null pixmap leaves the normal picture.
    if (!generated.isNull()) image = generated;
  }
  Q_UNUSED(state);
  QPixmapCache::insert(cacheKey, image);
  return image;
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State) { return size; }

QIconEngine *SvgIconEngine::clone() const { return new SvgIconEngine(m_path); }

QString SvgIconEngine::key() const { return QStringLiteral("diskarta-svg"); }

bool SvgIconEngine::isNull() { return !QFile::exists(m_path); }

}  // namespace ui

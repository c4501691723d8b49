// An icon drawn from one SVG file at whatever pixel size a view asks for.
#pragma once

#include <QIconEngine>
#include <QString>

namespace ui {

// Renders the picture afresh for every size and device pixel ratio, so it stays sharp on a
// high-density screen; rendered pixmaps are kept in QPixmapCache. Does not depend on Qt's SVG
// icon plugin being installed.
class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(QString resourcePath);

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine *clone() const override;
  QString key() const override;
  bool isNull() override;

 private:
  QString m_path;
};

}  // namespace ui

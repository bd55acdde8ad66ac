#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

// The large read-outs of a live drop's left panel: bold, 250 pixels wide, in a colour of their own.
inline QLabel* NewProbeDropLiveLabel(QWidget* parent, int pixelHeight, const QColor& colour, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(pixelHeight);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setFixedWidth(250);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

inline void SetProbeDropLabelColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

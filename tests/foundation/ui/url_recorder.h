#pragma once
#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QObject>
#include <QUrl>

// Takes the desktop's file URLs for the test's lifetime, so that no program is ever started.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QList<QUrl> opened;
  QStringList folders;  // the current folder at each request: the folder the desktop's program starts in

 public slots:
  void Open(const QUrl& url) {
    opened << url;
    folders << QDir::currentPath();
  }
};

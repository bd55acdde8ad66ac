// Build-time tool: turns the operator's manual (Markdown) into the PDF that Help > Operator's Manual opens.
// Usage: pelagon_make_manual_pdf <manual.md> <output.pdf>
#include <cstdio>
#include <cstdlib>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <manual.md> <output.pdf>\n", argv[0]);
    return 2;
  }
  // Needs no screen: the build may run where there is none.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);

  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QTextDocument document;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(10);
  document.setDefaultFont(font);
  document.setMarkdown(QString::fromUtf8(source.readAll()));

  // Written beside the target and renamed over it, so that a failed build never leaves half a manual.
  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString partial = target + QStringLiteral(".partial");
  {
    QPdfWriter writer(partial);
    writer.setTitle(QStringLiteral("Pelagon Operator's Manual"));
    writer.setCreator(QStringLiteral("Pelagon"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    document.print(&writer);
  }
  QFile::remove(target);
  if (QFile(partial).size() == 0 || !QFile::rename(partial, target)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    QFile::remove(partial);
    return 1;
  }
  return 0;
}

/*
 * Builds the About dialog in its constructor from texts the application object supplies, read up
 * front through a pointer that the constructor does not store. The export statement takes a longer
 * way: ReadExportStatement turns its file into formatted runs, LoadRichText writes them into the
 * text box and returns their plain text, and that text decides whether the box is shown. A missing
 * file therefore hides the box instead of failing.
 */
#include "app/ui/veruduvizez_about_form.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/rtf_text.h"
#include "framework/veruduvizez_application.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

// The labels are made without a parent; the dialog becomes their parent when the constructor adds
// the rows to its column layout.
QLabel* AddRow(QFormLayout* rows, const char* caption, const std::string& value) {
  auto* captionLabel = new QLabel(caption);
  captionLabel->setFont(FormDesign::Tahoma(11, true));
  auto* valueLabel = new QLabel(ToQString(value));
  valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rows->addRow(captionLabel, valueLabel);
  return valueLabel;
}

// The export statement's runs, or none when no file of that name exists.
std::vector<RtfRun> ReadExportStatement(const std::string& path) {
  std::error_code error;
  // With the error code passed in, a path that cannot be examined counts as no file instead of
  // throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream stream(path, std::ios::binary);
  // The braces build one string from the two iterators, the whole file byte for byte. A stream
  // that did not open gives an empty string and so no runs.
  return RtfToRuns({std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()});
}

// Loads the runs into the box as rich text, one paragraph a line; gives their plain text.
std::string LoadRichText(QTextEdit* box, const std::vector<RtfRun>& runs) {
  // The cursor edits the document directly, which works although the box is already read-only:
  // that setting binds only the user.
  QTextCursor cursor(box->document());
  std::string plain;
  for (const RtfRun& run : runs) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    std::size_t from = 0;
    // For "ab\ncd" this inserts "ab", a new paragraph and "cd". After a closing line feed, from
    // equals the length: the piece is empty, no line feed is found and the loop ends.
    while (from <= run.text.size()) {
      const std::size_t end = run.text.find('\n', from);
      const std::string piece = run.text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (!piece.empty()) cursor.insertText(ToQString(piece), format);
      // The paragraph stays open here, so the next run goes on in the same line with its own
      // format.
      if (end == std::string::npos) break;
      cursor.insertBlock();
      from = end + 1;
    }
    // Taken from the run and not from the box, so the line feeds stay as HasMoreThanOneCharacter
    // counts them.
    plain += run.text;
  }
  return plain;
}

}  // namespace

TVerudUvizezAboutForm::TVerudUvizezAboutForm(CVerudUvizezApplication* application, QWidget* parent)
    : QDialog(parent) {
  // The pointer is used unchecked, so the caller must pass an application.
  const std::string name = application->GetApplicationName();
  const std::string partNumber = application->GetPartNumber();
  const std::string version = application->GetVersion();
  const std::string build = application->GetBuild();
  const std::string copyright = application->GetCopyright();
  const std::string contact = application->GetContactInfo();
  const std::string website = application->GetWebsite();
  const std::string exportStatement = application->GetExportStatementFile();

  auto* outer = new QHBoxLayout(this);
  auto* strip = new QLabel(this);  // the picture strip along the left edge
  strip->setFixedWidth(24);
  strip->setStyleSheet("background-color: navy;");
  outer->addWidget(strip);
  auto* column = new QVBoxLayout();
  outer->addLayout(column, 1);

  LabelApplicationName = new QLabel(ToQString(name), this);
  QFont large("Arial");
  large.setPixelSize(32);
  large.setBold(true);
  large.setItalic(true);
  LabelApplicationName->setFont(large);
  LabelApplicationName->setStyleSheet("color: navy;");
  column->addWidget(LabelApplicationName);

  auto* rows = new QFormLayout();
  LabelPartNumber = AddRow(rows, "Part Number", partNumber);
  LabelVersion = AddRow(rows, "Version", version);
  LabelBuildNumber = AddRow(rows, "Build", build);
  LabelCopyright = AddRow(rows, "Copyright", copyright);
  LabelContactInfo = AddRow(rows, "Contact", contact);
  LabelWebsite = AddRow(rows, "Website", website);
  column->addLayout(rows);

  RichEditExportStatement = new QTextEdit(this);
  RichEditExportStatement->setReadOnly(true);
  RichEditExportStatement->setLineWrapMode(QTextEdit::NoWrap);
  RichEditExportStatement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditExportStatement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The box is filled first, because the returned text settles its visibility in the next step.
  const std::string statement = LoadRichText(RichEditExportStatement, ReadExportStatement(exportStatement));
  RichEditExportStatement->setVisible(HasMoreThanOneCharacter(statement));
  column->addWidget(RichEditExportStatement, 1);
  // The dialog is not on the screen yet, so isVisible() would be false even for a box that will
  // appear; isVisibleTo(this) tells whether it will show with the dialog. A hidden box gives a
  // stretch of 1, which takes up the free height and keeps the rows together at the top.
  column->addStretch(RichEditExportStatement->isVisibleTo(this) ? 0 : 1);

  OKButton = new QPushButton("OK", this);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  column->addLayout(buttons);

  setWindowTitle("About " + LabelApplicationName->text());
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::CloseButton, QSize(586, 432),
             FormDesign::Position::ScreenCentre});
}

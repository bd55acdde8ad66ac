#include "displays/ui/datatabulator_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <sstream>

#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "units/data_conversion.h"
#include "units/formatter.h"

namespace {

QString NumberText(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return QString::fromStdString(text.str());
}

double ToBase(const std::shared_ptr<CDataConversion>& conversion, double value) {
  return conversion ? conversion->ConvertToBase(value) : value;
}

double FromBase(const std::shared_ptr<CDataConversion>& conversion, double value) {
  return conversion ? conversion->ConvertFromBase(value) : value;
}

QHBoxLayout* Buttons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), dialog);
  cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

std::string UnitText(const CDataArtifacts* basis, const std::shared_ptr<CDataConversion>& conversion) {
  std::string text = basis ? basis->GetName() : std::string();
  if (conversion) text += " [" + conversion->GetLabel() + "]";
  return text;
}

}  // namespace

bool ParseOperatorNumber(const QString& text, double& value) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  value = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(value);
}

// ---- Specific Intervals

TSpecificIntervalsForm::TSpecificIntervalsForm(CRowHandlerForSpecificIntervals& handler, QWidget* parent)
    : QDialog(parent), handler(handler) {
  setWindowTitle(QStringLiteral("Specific Intervals"));
  auto* layout = new QVBoxLayout(this);
  LabelInterval = new QLabel(
      ToQString("Interval of " + UnitText(handler.GetBasisArtifacts(), handler.GetBasisConversion()) + ":"), this);
  EditInterval = new QLineEdit(this);
  const double interval = handler.GetInterval();
  if (interval > 0) EditInterval->setText(NumberText(FromBase(handler.GetBasisConversion(), interval)));
  layout->addWidget(LabelInterval);
  layout->addWidget(EditInterval);
  layout->addLayout(Buttons(this, ButtonOK, ButtonCancel));
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (TakeInterval()) accept();
  });
}

bool TSpecificIntervalsForm::TakeInterval() {
  double value = 0;
  if (!ParseOperatorNumber(EditInterval->text(), value)) {
    ::ShowMessage("The interval must be a number.");
    return false;
  }
  const double base = ToBase(handler.GetBasisConversion(), value);
  const std::string reason = handler.WhyRefused(base);
  if (!reason.empty()) {
    ::ShowMessage(reason);
    return false;
  }
  handler.SetInterval(base);
  return true;
}

bool ShowIntervalsForm(CRowHandlerForSpecificIntervals& handler) {
  TSpecificIntervalsForm form(handler);
  return form.exec() == QDialog::Accepted;
}

// ---- User Defined Levels

TUserDefinedLevelsForm::TUserDefinedLevelsForm(CRowHandlerForUserDefinedIntervals& handler, QWidget* parent)
    : QDialog(parent), handler(handler) {
  setWindowTitle(QStringLiteral("User Defined Levels"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      ToQString("Levels of " + UnitText(handler.GetBasisArtifacts(), handler.GetBasisConversion()) + ", one a line:"),
      this));
  EditLevels = new QPlainTextEdit(this);
  QStringList lines;
  for (double level : handler.GetLevels()) lines << NumberText(FromBase(handler.GetBasisConversion(), level));
  EditLevels->setPlainText(lines.join(QLatin1Char('\n')));
  layout->addWidget(EditLevels);
  layout->addLayout(Buttons(this, ButtonOK, ButtonCancel));
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (TakeLevels()) accept();
  });
}

bool TUserDefinedLevelsForm::TakeLevels() {
  std::list<double> levels;
  const QStringList lines = EditLevels->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) continue;
    double value = 0;
    if (!ParseOperatorNumber(line, value)) {
      ::ShowMessage("\"" + ToAnsiString(line.trimmed()) + "\" is not a level.");
      return false;
    }
    levels.push_back(ToBase(handler.GetBasisConversion(), value));
  }
  handler.GetLevels() = levels;
  handler.NormaliseLevels();
  return true;
}

bool ShowLevelsForm(CRowHandlerForUserDefinedIntervals& handler) {
  TUserDefinedLevelsForm form(handler);
  return form.exec() == QDialog::Accepted;
}

// ---- Table configuration

TDataTabulatorConfigurationForm::TDataTabulatorConfigurationForm(const CDataTabulatorConfiguration& configuration,
                                                                 QWidget* parent)
    : QDialog(parent), copy(configuration) {
  setWindowTitle(QStringLiteral("Data Tabulator Configuration"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Basis Column:"), this), 0, 0);
  ComboBasis = new QComboBox(this);
  for (auto it = copy.GetBasisArtifacts().Begin(); it != copy.GetBasisArtifacts().End(); ++it)
    ComboBasis->addItem(ToQString((*it)->GetName()), (*it)->GetDataId());
  ComboBasis->setCurrentIndex(ComboBasis->findData(copy.GetBasisDataId()));
  layout->addWidget(ComboBasis, 0, 1, 1, 2);

  layout->addWidget(new QLabel(QStringLiteral("Available Data:"), this), 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Data Columns:"), this), 1, 2);
  ListAvailable = new QListWidget(this);
  for (auto it = copy.GetDataArtifacts().Begin(); it != copy.GetDataArtifacts().End(); ++it) {
    auto* item = new QListWidgetItem(ToQString((*it)->GetName()), ListAvailable);
    item->setData(Qt::UserRole, (*it)->GetDataId());
  }
  layout->addWidget(ListAvailable, 2, 0, 4, 1);
  ButtonAdd = new QPushButton(QStringLiteral("Add >>"), this);
  ButtonRemove = new QPushButton(QStringLiteral("<< Remove"), this);
  ButtonUp = new QPushButton(QStringLiteral("Move Up"), this);
  ButtonDown = new QPushButton(QStringLiteral("Move Down"), this);
  layout->addWidget(ButtonAdd, 2, 1);
  layout->addWidget(ButtonRemove, 3, 1);
  layout->addWidget(ButtonUp, 4, 1);
  layout->addWidget(ButtonDown, 5, 1);
  ListColumns = new QListWidget(this);
  layout->addWidget(ListColumns, 2, 2, 4, 1);

  auto* editors = new QGridLayout;
  ComboFormat = new QComboBox(this);
  ComboUnit = new QComboBox(this);
  EditWidth = new QSpinBox(this);
  EditWidth->setRange(0, 50);
  ButtonWidthDefault = new QPushButton(QStringLiteral("Set To Default"), this);
  EditHeader = new QLineEdit(this);
  EditMissingText = new QLineEdit(this);
  editors->addWidget(new QLabel(QStringLiteral("Format:"), this), 0, 0);
  editors->addWidget(ComboFormat, 0, 1, 1, 2);
  editors->addWidget(new QLabel(QStringLiteral("Units:"), this), 1, 0);
  editors->addWidget(ComboUnit, 1, 1, 1, 2);
  editors->addWidget(new QLabel(QStringLiteral("Width:"), this), 2, 0);
  editors->addWidget(EditWidth, 2, 1);
  editors->addWidget(ButtonWidthDefault, 2, 2);
  editors->addWidget(new QLabel(QStringLiteral("Header:"), this), 3, 0);
  editors->addWidget(EditHeader, 3, 1, 1, 2);
  editors->addWidget(new QLabel(QStringLiteral("Missing/Bad Data:"), this), 4, 0);
  editors->addWidget(EditMissingText, 4, 1, 1, 2);
  layout->addLayout(editors, 8, 0, 1, 3);

  layout->addWidget(new QLabel(QStringLiteral("Data Selector:"), this), 6, 0);
  ComboDataSelector = new QComboBox(this);
  for (const auto& handler : copy.GetRowHandlers())
    ComboDataSelector->addItem(ToQString(handler->GetName()), handler->GetTypeId());
  ComboDataSelector->setCurrentIndex(ComboDataSelector->findData(copy.GetRowHandler()->GetTypeId()));
  layout->addWidget(ComboDataSelector, 6, 1);
  ButtonConfigureSelector = new QPushButton(QStringLiteral("Configure..."), this);
  layout->addWidget(ButtonConfigureSelector, 6, 2);
  layout->addLayout(Buttons(this, ButtonOK, ButtonCancel), 7, 0, 1, 3);

  connect(ComboBasis, &QComboBox::activated, this, [this] { copy.SetBasisColumn(ComboBasis->currentData().toInt()); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = ListAvailable->currentItem()) {
      const int selected = SelectedColumnId();
      copy.AddDataColumn(item->data(Qt::UserRole).toInt(), selected);
      FillColumns();
    }
  });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] {
    copy.RemoveDataColumn(SelectedColumnId());
    FillColumns();
  });
  connect(ButtonUp, &QPushButton::clicked, this, [this] {
    const int id = SelectedColumnId();
    copy.MoveDataColumnUp(id);
    FillColumns();
    for (int r = 0; r < ListColumns->count(); ++r)
      if (ListColumns->item(r)->data(Qt::UserRole).toInt() == id) ListColumns->setCurrentRow(r);
  });
  connect(ButtonDown, &QPushButton::clicked, this, [this] {
    const int id = SelectedColumnId();
    copy.MoveDataColumnDown(id);
    FillColumns();
    for (int r = 0; r < ListColumns->count(); ++r)
      if (ListColumns->item(r)->data(Qt::UserRole).toInt() == id) ListColumns->setCurrentRow(r);
  });
  connect(ComboDataSelector, &QComboBox::activated, this, [this] { SelectorChanged(); });
  connect(ButtonConfigureSelector, &QPushButton::clicked, this, [this] { copy.ConfigureRowHandler(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ListColumns, &QListWidget::currentRowChanged, this, [this] { LoadColumnEditors(); });
  connect(ComboFormat, &QComboBox::activated, this, [this] {
    copy.SetDataColumnFormatter(SelectedColumnId(), ComboFormat->currentData().toInt());
    LoadColumnEditors();
  });
  connect(ComboUnit, &QComboBox::activated, this, [this] {
    copy.SetDataColumnConversion(SelectedColumnId(), ComboUnit->currentData().toInt());
    LoadColumnEditors();
  });
  connect(EditWidth, &QSpinBox::valueChanged, this, [this](int value) {
    if (!loading) copy.SetDataColumnWidth(SelectedColumnId(), static_cast<unsigned>(value));
  });
  connect(ButtonWidthDefault, &QPushButton::clicked, this, [this] {
    copy.SetDataColumnWidth(SelectedColumnId(), TabulatorNotSet);
    LoadColumnEditors();
  });
  connect(EditHeader, &QLineEdit::textEdited, this,
          [this](const QString& text) { copy.SetDataColumnHeader(SelectedColumnId(), ToAnsiString(text)); });
  connect(EditMissingText, &QLineEdit::textEdited, this,
          [this](const QString& text) { copy.SetDataColumnMissingText(SelectedColumnId(), ToAnsiString(text)); });
  FillColumns();
  SelectorChanged();
  resize(560, 600);
}

int TDataTabulatorConfigurationForm::SelectedColumnId() const {
  QListWidgetItem* item = ListColumns->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : TabulatorNotSet;
}

void TDataTabulatorConfigurationForm::LoadColumnEditors() {
  const int id = SelectedColumnId();
  const bool has = copy.HasDataColumn(id);
  loading = true;
  ComboFormat->clear();
  ComboUnit->clear();
  if (has) {
    CDataArtifacts::FormatterList formats;
    copy.GetDataColumnFormatters(id, formats);
    for (const auto& format : formats) ComboFormat->addItem(ToQString(format->GetName()), format->GetId());
    ComboFormat->setCurrentIndex(ComboFormat->findData(copy.GetDataColumnFormatterId(id)));
    CDataArtifacts::ConversionList units;
    copy.GetDataColumnConversions(id, units);
    for (const auto& unit : units) ComboUnit->addItem(ToQString(unit->GetName()), unit->GetId());
    ComboUnit->setCurrentIndex(ComboUnit->findData(copy.GetDataColumnConversionId(id)));
    EditWidth->setValue(copy.GetDataColumnWidth(id));
    // Only texts the operator set are shown as such; the defaults stay computed.
    auto it = copy.GetDataColumns().begin();
    std::advance(it, copy.GetDataColumnIndex(id));
    EditHeader->setText(it->HasDefaultHeader() ? QString() : ToQString(it->GetHeader()));
    EditHeader->setPlaceholderText(ToQString(copy.GetDataColumnHeader(id)));
    EditMissingText->setText(it->HasDefaultMissingText() ? QString() : ToQString(it->GetMissingText()));
    EditMissingText->setPlaceholderText(ToQString(copy.GetDataColumnMissingText(id)));
  } else {
    EditHeader->clear();
    EditMissingText->clear();
  }
  for (QWidget* editor : std::initializer_list<QWidget*>{ComboFormat, ComboUnit, EditWidth, ButtonWidthDefault,
                                                          EditHeader, EditMissingText})
    editor->setEnabled(has);
  loading = false;
}

void TDataTabulatorConfigurationForm::FillColumns() {
  ListColumns->clear();
  for (const auto& column : copy.GetDataColumns()) {
    auto* item = new QListWidgetItem(ToQString(column.GetDataName()), ListColumns);
    item->setData(Qt::UserRole, column.GetDataId());
  }
}

void TDataTabulatorConfigurationForm::SelectorChanged() {
  copy.SetRowHandler(ComboDataSelector->currentData().toInt());
  ButtonConfigureSelector->setEnabled(copy.GetRowHandler()->IsConfigurable());
}

bool ShowTableConfiguration(CDataTabulatorConfiguration& configuration) {
  TDataTabulatorConfigurationForm form(configuration);
  if (form.exec() != QDialog::Accepted) return false;
  configuration = form.WorkingCopy();
  return true;
}

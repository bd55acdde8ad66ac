#pragma once
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QWidget>

#include "bufr/descriptor_interfaces.h"
#include "bufr/value_descriptors.h"

class TDescriptorGroupFrame;
class TFrameLocationElement;

// The descriptor display of the screens: each value kind opens its editor in a modal OK/Cancel dialog
// captioned with the descriptor's name and writes the result into that same descriptor on OK; a sequence
// makes the attached group frame step into it. ShowNotConfigurable takes no descriptor: it overrides the
// display's operation of that form, and its box names no descriptor, so none is passed.
class CVCLDescriptorDisplay : public CDescriptorDisplay {
 public:
  CVCLDescriptorDisplay() = default;
  explicit CVCLDescriptorDisplay(TDescriptorGroupFrame* frame) : frame(frame) {}

  void ShowInteger(CIntegerValueDescriptor& descriptor) override;
  void ShowFloat(CFloatValueDescriptor& descriptor) override;
  void ShowCodeTable(CCodeTableDescriptor& descriptor) override;
  void ShowSequence(CSequenceDescriptor& descriptor) override;
  void ShowLocation(CLocationDescriptor& descriptor) override;
  void ShowText(CTextDescriptor& descriptor) override;
  void ShowProfile(CFXY315005& descriptor) override;
  void ShowNotConfigurable() override;

 private:
  TDescriptorGroupFrame* frame = nullptr;
};

// Shared by the integer, float, location and text editors: "Set to missing" disables the value controls.
class TVCLValueFrameBase : public QWidget {
  Q_OBJECT

 public:
  explicit TVCLValueFrameBase(QWidget* parent = nullptr);
  // Checked: OK makes the descriptor missing; unchecked: OK stores the entered value when it is valid.
  virtual void Store() = 0;

  QCheckBox* CheckBoxIsMissing;

 protected:
  void SetValueControls(std::initializer_list<QWidget*> controls) { valueControls.assign(controls); }
  void CheckBoxIsMissingClick();
  static void Colour(QLineEdit* edit, bool valid);

 private:
  std::vector<QWidget*> valueControls;
};

class TVCLIntegerDescriptorDisplayFrame : public TVCLValueFrameBase {
  Q_OBJECT

 public:
  TVCLIntegerDescriptorDisplayFrame(CIntegerValueDescriptor& descriptor, QWidget* parent = nullptr);
  void Store() override;
  // The typed value when it is a number inside the descriptor's range.
  bool ReadValue(std::uint64_t& value) const;

  QLineEdit* EditValue;
  QLabel *LabelUnitsLabel, *LabelUnits, *LabelMinLabel, *LabelMin, *LabelMaxLabel, *LabelMax;

 private:
  CIntegerValueDescriptor& descriptor;
};

class TVCLFloatDescriptorDisplayFrame : public TVCLValueFrameBase {
  Q_OBJECT

 public:
  TVCLFloatDescriptorDisplayFrame(CFloatValueDescriptor& descriptor, QWidget* parent = nullptr);
  void Store() override;
  bool ReadValue(double& value) const;

  QLineEdit* EditValue;
  QLabel *LabelUnitsLabel, *LabelUnits, *LabelMinLabel, *LabelMin, *LabelMaxLabel, *LabelMax;

 private:
  CFloatValueDescriptor& descriptor;
  double minimum, maximum;
};

class TVCLLocationDescriptorDisplayFrame : public TVCLValueFrameBase {
  Q_OBJECT

 public:
  TVCLLocationDescriptorDisplayFrame(CLocationDescriptor& descriptor, QWidget* parent = nullptr);
  void Store() override;

  TFrameLocationElement* LocationFrame;

 private:
  CLocationDescriptor& descriptor;
};

class TVCLTextDescriptorDisplayFrame : public TVCLValueFrameBase {
  Q_OBJECT

 public:
  TVCLTextDescriptorDisplayFrame(CTextDescriptor& descriptor, QWidget* parent = nullptr);
  void Store() override;

  QLineEdit* EditText;
  QLabel *LabelMaxLabel, *LabelMax, *LabelCharactersRemainingLabel, *LabelCharactersRemaining;

 private:
  void EditTextChange();
  CTextDescriptor& descriptor;
};

// The rows of a code or flag table: code, its bits and its meaning, built when painted.
class CCodeTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CCodeTableModel(CCodeTableDescriptor& descriptor, QObject* parent = nullptr)
      : QAbstractTableModel(parent), descriptor(descriptor) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  CCodeTableDescriptor& descriptor;
};

class TVCLTableDescriptorDisplayFrame : public QWidget {
  Q_OBJECT

 public:
  TVCLTableDescriptorDisplayFrame(CCodeTableDescriptor& descriptor, QWidget* parent = nullptr);
  void Store() { descriptor.SetCode(selectedCode); }
  std::uint64_t GetSelectedCode() const { return selectedCode; }
  void SelectRow(int row);

  QTableView* ListView;

 private:
  CCodeTableDescriptor& descriptor;
  std::uint64_t selectedCode;
};

// The points of a profile: depth, temperature in kelvin and in degrees Celsius, and the quality flags, with
// commands that change the selected points (or, for the qualifiers, every point) at once.
class CProfilePointModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CProfilePointModel(CFXY315005& profile, QObject* parent = nullptr)
      : QAbstractTableModel(parent), profile(profile) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 5; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reload() {
    beginResetModel();
    endResetModel();
  }
  void RepaintAll();

 private:
  CFXY315005& profile;
};

class TFXY0315005VCLDisplayFrame : public QWidget {
  Q_OBJECT

 public:
  TFXY0315005VCLDisplayFrame(CFXY315005& profile, QWidget* parent = nullptr);
  void Refresh();
  // The menu commands.
  void SetInvalid(bool depth);
  void SetQualityFlag(bool depth);
  void SetQualifier(bool depth);
  std::vector<int> SelectedRows() const;

  QLabel *LabelDepthQualityFlagQualifier, *LabelTemperatureQualityFlagQualifier;
  QTableView* ListView;
  QMenu* PopupMenu;

 private:
  void WriteQualifierLabel(bool depth);

  CFXY315005& profile;
  CProfilePointModel* model;
};

#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "bufr/descriptor_bit_image.h"
#include "bufr/wmobufr_descriptorgroup_selector.h"

class CWMOBUFRMessaging;
class TDescriptorGroupFrame;

// The rows of a descriptor group: as many as the frame says, each built from its descriptor when painted.
// The list draws on demand, so this model is the frame's FillItem (data of a row's index: GetMemberAt, then
// the cells) and FillRow (the frame's CellText per column); RepaintRows rewrites rows after a change.
class CDescriptorGroupModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CDescriptorGroupModel(TDescriptorGroupFrame& frame, QObject* parent = nullptr)
      : QAbstractTableModel(parent), frame(frame) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 8; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void SetRowCount(int count);
  void RepaintRows(int first, int last);

 private:
  TDescriptorGroupFrame& frame;
  int rows = 0;
};

// One descriptor group of a message as a list (name, F, X, Y, units, bits, value, bit image), chosen by a
// group selector. A double click opens the row's value editor or steps into a sequence; "Navigate Up" steps
// back. Rows are rebuilt from the descriptors whenever they are painted.
class TDescriptorGroupFrame : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { AllMembers = 1, ConfigurableMembers = 2 };

  explicit TDescriptorGroupFrame(CDescriptorGroupSelector* selector, QWidget* parent = nullptr);

  void ShowAllMembers() { mode = Mode::AllMembers; }
  void ShowConfigurableMembers() { mode = Mode::ConfigurableMembers; }
  std::uint32_t GetMemberCount();
  CDescriptorPtr GetMemberAt(std::uint32_t row);
  void Refresh();
  void ShowSelected();
  void ShowSelectedSpecial();
  bool SelectedHasSpecialDisplay();
  void NavigateInto(DescriptorId serialId);
  void NavigateUp();
  // The text of a cell (column 0 to 7) of a descriptor's row.
  QString CellText(const CDescriptor& descriptor, int column);
  CDescriptorGroupSelector* GetSelector() const { return selector; }

  QWidget* PanelUpper;
  QPushButton* ButtonNavigateUp;
  QLabel* LabelDescriptor;
  QTableView* ListView;

 private:
  CDescriptorPtr Selected();

  CDescriptorGroupSelector* selector;
  Mode mode = Mode::AllMembers;
  CDescriptorGroupModel* model;
  CDescriptorBitImage image;
  std::string bits;
};

// "WMO BUFR Descriptor Configuration": the configurable descriptors of the service's own message, so that
// edits change the service's default values.
class TWMOBUFRConfigurationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWMOBUFRConfigurationForm(CWMOBUFRMessaging& service, QWidget* parent = nullptr);
  ~TWMOBUFRConfigurationForm() override;

  QLabel* LabelCaption;
  QPushButton* ButtonClose;
  TDescriptorGroupFrame* Frame;

 private:
  std::unique_ptr<CDescriptorGroupSelectorBasic> selector;
};

#pragma once
#include <QFont>
#include <QSize>
#include <QString>
#include <initializer_list>

class QWidget;

// One place that gives a form, frame or dialog its designed look: font, border, title-bar buttons and client
// area. Every screen goes through it so that the forms read alike and a change of platform touches this file.
//
// Fonts: where no font of the family is installed, Qt's substitute is used at the designed size. A substitute
// is often wider than the design's font; a form whose layout then needs more room than its designed client
// area grows to the least size that shows its texts whole (see ApplyFormDesign), never below the design.
namespace FormDesign {

// The border styles the forms are designed with.
enum class Border {
  Sizeable,     // resizable frame, every title-bar button
  Dialog,       // fixed dialog border: close button only
  SingleFixed,  // fixed single border: close button (and minimise where asked)
  None          // a frame inside another screen: no window of its own
};

// Which title-bar buttons a window keeps.
enum TitleButtons : unsigned {
  NoButtons = 0,
  CloseButton = 1u << 0,
  MinimizeButton = 1u << 1,
  MaximizeButton = 1u << 2,
  AllButtons = CloseButton | MinimizeButton | MaximizeButton
};

// A font of the family at a height in pixels (a negative design height, -11, is 11 pixels).
QFont PixelFont(const QString& family, int pixels, bool bold = false);
// A font of the family at a size in points.
QFont PointFont(const QString& family, int points, bool bold = false);
// The house font: Tahoma 11 pixels high.
QFont Tahoma(int pixels = 11, bool bold = false);

// Where a window opens: over the window that owns it (Qt's own placing of a dialog), or centred on the
// screen.
enum class Position { OverOwner, ScreenCentre };

struct Design {
  QFont font = Tahoma();
  Border border = Border::Dialog;
  unsigned buttons = CloseButton;
  QSize client;  // invalid: as the layout makes it
  Position position = Position::OverOwner;
};

// Gives the widget the design's font, window flags and client size. With a fixed border the client area is
// fixed at the design's size, or at the layout's least size where that is larger (a substitute font would cut
// the texts); a sizeable form starts at that size. A frame (Border::None) takes its font and size only. A
// form centred on the screen is centred now and again each time it is shown, as its size may have grown
// meanwhile.
void ApplyFormDesign(QWidget* form, const Design& design);

// Centres a window on the screen it opens on (the primary screen).
void CentreOnScreen(QWidget* form);
// Where the window opens, for a form whose other design is given by hand (ApplyFormDesign does this too).
void SetPosition(QWidget* form, Position position);

// Places a control at its designed left, top, width and height inside its parent.
void Place(QWidget* control, int left, int top, int width, int height);

// Chains the tab order through the controls in the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);

// What a form shows of its design, as a test reads it back.
bool IsResizable(const QWidget* form);
unsigned TitleButtonsOf(const QWidget* form);
Position PositionOf(const QWidget* form);

}  // namespace FormDesign

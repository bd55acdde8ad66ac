/*
 * Gives an element its run-time id, its stored name and window placement, and the life cycle of
 * its single window. A window is a frame, which the element owns and deletes, and optionally a
 * host form, which frees itself when it closes. The Show functions fill both pointers, while
 * CloseWindow and DestroyWindow empty them and may run inside one another. Saving writes tagged
 * records, and loading counts as successful once the name record has been read.
 */
#include "framework/system_element.h"

#include <fstream>
#include <memory>

#include "foundation/met_file_io.h"
#include "foundation/whole_file.h"

// Incremented before use, so the first id is 1 and 0 stays free to mean "no element", as
// GetElementId of the managers answers it.
std::int32_t CSystemElement::elementCounter = 0;
bool CSystemElement::alternateFrames = false;

namespace {

// The name record, which every element file holds; reading it tells that the file is an element's file.
class CNameElement : public MetFileIO::CFileElementData<std::string> {
 public:
  CNameElement(std::string* target, bool* found)
      : MetFileIO::CFileElementData<std::string>("SYSELMNTNM", target), found_(found) {}
  // The flag is set after the base has read the value, so an exception thrown there leaves the
  // load marked as failed.
  void Read(std::istream& stream, std::uint32_t length) override {
    MetFileIO::CFileElementData<std::string>::Read(stream, length);
    *found_ = true;
  }

 private:
  bool* found_;
};

}  // namespace

CSystemElement::CSystemElement() : id(++elementCounter) {}

CSystemElement::CSystemElement(const std::string& name) : name(name), id(++elementCounter) {}

// Derived parts are already gone here, so a frame that still uses them has to be destroyed in the
// derived destructor, as CSystemComponent does for its elements.
CSystemElement::~CSystemElement() { DestroyWindow(); }

std::string CSystemElement::GetCaption() {
  if (!captionText.empty()) return captionText;
  return GetName() + " (" + GetTypeName() + ")";
}

// Type "Drop" and name "A1" give "[Drop] A1"; a title text that was set replaces the name but not
// the type.
std::string CSystemElement::GetWindowTitle() {
  std::string title = "[";
  title += GetTypeName();
  title += "] ";
  title += windowTitleText.empty() ? GetName() : windowTitleText;
  return title;
}

void CSystemElement::SetName(std::string newName) {
  name = std::move(newName);
  if (hostForm) hostForm->SetCaption(GetWindowTitle());
}

void CSystemElement::SetCaption(std::string text) { captionText = std::move(text); }

void CSystemElement::SetWindowTitle(std::string text) {
  windowTitleText = std::move(text);
  if (hostForm) hostForm->SetCaption(GetWindowTitle());
}

// The tags must match those in RegisterElements, or a value is written but not found again.
void CSystemElement::WriteTo(std::ostream& stream) {
  MetFileIO::WriteElement<std::string>(stream, name, "SYSELMNTNM");
  MetFileIO::WriteElement<bool>(stream, windowOpen, "SYSELMNTID");
  MetFileIO::WriteElement<int>(stream, left, "SYSELMNTXP");
  MetFileIO::WriteElement<int>(stream, top, "SYSELMNTYP");
  MetFileIO::WriteElement<int>(stream, width, "SYSELMNTDW");
  MetFileIO::WriteElement<int>(stream, height, "SYSELMNTDH");
}

void CSystemElement::RegisterElements(MetFileIO::CFileReader& reader) {
  reader.AddElement(std::make_unique<CNameElement>(&name, &lastLoadSucceeded));
  reader.AddElement<bool>("SYSELMNTID", &windowOpen);
  reader.AddElement<int>("SYSELMNTXP", &left);
  reader.AddElement<int>("SYSELMNTYP", &top);
  reader.AddElement<int>("SYSELMNTDW", &width);
  reader.AddElement<int>("SYSELMNTDH", &height);
}

void CSystemElement::ReadFrom(std::istream& stream) {
  lastLoadSucceeded = false;
  MetFileIO::CFileReader reader;
  // Qualified, so that only the base records are registered even in a derived element, whose
  // ReadFrom reads its own records with a second reader.
  CSystemElement::RegisterElements(reader);
  reader.Read(stream);
}

void CSystemElement::LoadFromFile(std::string path) {
  // Cleared before opening, so a file that cannot be opened also counts as failed and LoadAll of a
  // manager skips its element.
  lastLoadSucceeded = false;
  std::ifstream stream(path, std::ios::binary);
  if (stream.is_open()) ReadFrom(stream);
}

void CSystemElement::LoadFromFileRegistered(std::string path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) return;
  MetFileIO::CFileReader reader;
  // A virtual call, unlike in ReadFrom: one reader takes the records that the most derived
  // override registers, in a single pass.
  RegisterElements(reader);
  reader.Read(stream);
}

CElementFrame* CSystemElement::CreateFrame() { return CreateRegisteredFrame("SystemElement"); }

CElementHostForm* CSystemElement::CreateHostForm() { return CScreenRegistry::CreateHostForm(this); }

void CSystemElement::Show() { ShowInHostForm(DefaultPlacement::FrameSize); }

void CSystemElement::ShowFillingWorkspace() { ShowInHostForm(DefaultPlacement::FillWorkspace); }

// An element has at most one frame, so a second call only raises the open window. The members are
// set once both frame and form exist; a failure before that leaves the element unchanged.
void CSystemElement::ShowInHostForm(DefaultPlacement placement) {
  if (frame) {
    BringWindowToFront();
    return;
  }
  CElementFrame* newFrame = CreateCurrentFrame();
  if (!newFrame) return;
  CElementHostForm* form = CreateHostForm();
  if (!form) {
    // Nowhere to show it (no screens registered).
    delete newFrame;
    return;
  }
  frame = newFrame;
  // Set before the frame is attached, because SaveWindowPlacement ignores moves and resizes
  // reported while hostForm is null.
  hostForm = form;
  hostForm->AttachFrame(frame, placement);
  hostForm->ShowAndRaise();
  windowOpen = true;
}

// Takes ownership of newFrame and deletes it when there is no host form. A null frame leaves the
// present window open.
void CSystemElement::ShowFrameInHostForm(CElementFrame* newFrame, DefaultPlacement placement) {
  if (!newFrame) return;
  // Must come before the new frame is stored, since closing the old form runs CloseWindow, which
  // deletes whatever frame is set.
  DestroyWindow();
  frame = newFrame;
  hostForm = CreateHostForm();
  if (!hostForm) {
    frame = nullptr;
    delete newFrame;
    return;
  }
  hostForm->AttachFrame(frame, placement);
  hostForm->ShowAndRaise();
  windowOpen = true;
}

void CSystemElement::ShowInParent(CScreenParent* parent) { ShowFrameIn(CreateCurrentFrame(), parent); }

// No host form is made here, so the stored placement stays as it was while the frame sits in the
// parent.
void CSystemElement::ShowFrameIn(CElementFrame* newFrame, CScreenParent* parent) {
  if (!newFrame) return;
  DestroyWindow();
  frame = newFrame;
  frame->SetParentControl(parent);
  windowOpen = true;
}

void CSystemElement::BringWindowToFront() {
  if (frame) frame->BringToFront();
  if (hostForm) {
    if (hostForm->IsMinimized()) hostForm->RestoreNormal();
    hostForm->ShowAndRaise();
  }
}

void CSystemElement::SaveWindowPlacement() {
  // A minimized or otherwise not normal form is passed over, so the last normal position and size
  // survive.
  if (hostForm && hostForm->IsNormalState()) hostForm->GetPlacement(left, top, width, height);
}

// Called by the host form as it closes. The placement is read first, while hostForm is still set.
void CSystemElement::CloseWindow() {
  SaveWindowPlacement();
  if (frame) {
    CElementFrame* old = frame;
    // Emptied before the frame is detached and deleted, so that a call coming back meanwhile finds
    // no frame and cannot delete it twice.
    frame = nullptr;
    old->SetParentControl(nullptr);
    delete old;
  }
  hostForm = nullptr;  // the form frees itself
  windowOpen = false;
}

// Does nothing when no window is open, so it can be called repeatedly. The frame goes first; the
// CloseWindow that the form's close triggers then finds none and is left with storing the
// placement.
void CSystemElement::DestroyWindow() {
  if (frame) {
    CElementFrame* old = frame;
    frame = nullptr;
    old->SetParentControl(nullptr);
    delete old;
    windowOpen = false;
  }
  if (hostForm) {
    // A local copy, because CloseWindow empties hostForm during the call; the form may be gone
    // afterwards and is not touched again.
    CElementHostForm* form = hostForm;
    form->Close();  // its close runs CloseWindow, which stores the placement
    hostForm = nullptr;
  }
}

void CSystemElement::GetWindowPlacement(std::int32_t& outLeft, std::int32_t& outTop, std::int32_t& outWidth,
                                        std::int32_t& outHeight) const {
  outLeft = left;
  outTop = top;
  outWidth = width;
  outHeight = height;
}

// A single -1 is enough: 10, 20, -1, 300 counts as no placement.
bool CSystemElement::HasNoWindowPlacement() const { return left == -1 || top == -1 || width == -1 || height == -1; }

// Without an open frame the notice is dropped, not kept for a later one; the same holds for the
// three functions below.
void CSystemElement::NotifyFrameUpdated() {
  if (frame) frame->OnNewData();
}

void CSystemElement::RefreshFrame() {
  if (frame) frame->Refresh();
}

void CSystemElement::NotifyFrameElementAdded(CSystemElement* element) {
  if (frame) frame->OnElementAdded(element);
}

void CSystemElement::NotifyFrameElementRemoved(int removedId) {
  if (frame) frame->OnElementRemoved(removedId);
}

// The stream state after the last record decides the result, so a failed write is reported as
// false and a rename in CSystemComponent then keeps the old name and file.
bool WriteSystemElementFile(CSystemElement& element, const std::string& path) {
  return WriteWholeFile(path, [&element](std::ostream& stream) {
    element.WriteTo(stream);
    return stream.good();
  });
}

/*
 * Builds the component tree, where each component is listed with its owner and deleted by it, and
 * the controls a form shows. A change to a control's position, size or visibility works out which
 * part of the parent form needs repainting. Shapes, labels and images paint themselves onto a
 * canvas the form gives them. Buttons are system child windows, found by a command id. Timers
 * restart their system timer whenever Enabled or Interval changes.
 */
#include "toolkit/Controls.h"

#include <algorithm>

#include "toolkit/Forms.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  // Listing the new component with its owner is what lets the owner's destructor delete it later.
  if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  // Owned components go first, newest first, each unhooking itself from this list.
  while (!owned_.empty()) delete owned_.back();
  // Removing this from the owner's list keeps the owner's delete loop from reaching a pointer that
  // is already gone.
  if (owner_) {
    auto& siblings = owner_->owned_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

// Each of the five properties reports its changes to BoundsChanged, so moving, resizing or hiding
// a control repaints the form where needed.
TControl::TControl(TComponent* owner)
    : TComponent(owner),
      Left(0, [this] { BoundsChanged(); }),
      Top(0, [this] { BoundsChanged(); }),
      Width(0, [this] { BoundsChanged(); }),
      Height(0, [this] { BoundsChanged(); }),
      Visible(true, [this] { BoundsChanged(); }) {}

TControl::~TControl() {
  // Runs before the TComponent destructor, so the hint and the form drop their pointers while the
  // object is still a TControl.
  if (Application) Application->ForgetControl(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TForm* form) {
  if (parent_ == form) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = form;
  if (parent_) parent_->InsertControl(this);
  // RemoveControl has already invalidated the old form's area. Clearing the record makes
  // BoundsChanged treat the whole current rectangle as new on the new form.
  shownBounds_ = TRect{};
  BoundsChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // The four values are stored one after another, and the single BoundsChanged call below covers
  // them all.
  Left.Assign(left);
  Top.Assign(top);
  Width.Assign(width);
  Height.Assign(height);
  BoundsChanged();
}

// Repaints both the area last drawn and the area now covered. For example, a move from (0,0,10,10)
// to (5,0,15,10) invalidates both rectangles. A hidden control counts as an empty rectangle, and
// the form skips empty rectangles, so hiding repaints only the old area.
void TControl::BoundsChanged() {
  if (!parent_) return;
  const TRect now = Visible ? BoundsRect() : TRect{};
  if (now == shownBounds_) return;
  parent_->InvalidateRect(shownBounds_);
  parent_->InvalidateRect(now);
  shownBounds_ = now;
}

void TControl::Invalidate() {
  // Repaints the current area for content changes, where the bounds stay the same.
  if (parent_ && Visible) parent_->InvalidateRect(BoundsRect());
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

bool TControl::Focused() const { return parent_ && parent_->ActiveControl() == this; }

TShape::TShape(TComponent* owner)
    : TControl(owner), Pen(&pen_), Brush(&brush_), pen_([this] { Invalidate(); }), brush_([this] { Invalidate(); }) {
  Width.Assign(65);
  Height.Assign(65);
}

void TShape::Paint(TCanvas& canvas) {
  // A rectangle outlined in the pen colour (one pixel wide) and filled with the brush colour.
  const TRect all{0, 0, Width, Height};
  // The canvas origin is the control's top-left corner. At 65x65 the brush fills (1,1)-(64,64); at
  // a width or height of 2 or less the whole control shows in the pen colour.
  canvas.FillRect(all, Pen->Color);
  if (Width > 2 && Height > 2) canvas.FillRect(TRect{1, 1, Width - 1, Height - 1}, Brush->Color);
}

TLabel::TLabel(TComponent* owner)
    : TControl(owner), Caption("", [this] { Invalidate(); }), Font(&font_), font_([this] { Invalidate(); }) {}

void TLabel::Paint(TCanvas& canvas) {
  if (!Transparent) canvas.FillRect(TRect{0, 0, Width, Height}, Color);
  TextLayout layout;
  layout.Alignment = Alignment;
  layout.WordWrap = WordWrap;
  canvas.TextRect(TRect{0, 0, Width, Height}, Caption, *Font, layout);
}

TImage::TImage(TComponent* owner) : TControl(owner) {
  Width.Assign(105);
  Height.Assign(105);
}

// The pending resource is dropped first, so a later Picture() call cannot replace this picture
// with an older resource.
void TImage::SetPicture(const TPicture& picture) {
  pendingDib_.clear();
  picture_.Assign(picture);
  if (AutoSize && !picture_.Empty()) {
    SetBounds(Left, Top, picture_.Width(), picture_.Height());
  }
  Invalidate();
}

void TImage::LoadPictureResource(const std::string& name) {
  std::vector<std::uint8_t> dib = Sys().LoadBitmapResource(name);
  int width = 0;
  int height = 0;
  // Clears and repaints the old picture at once. If the size cannot be read, the control stays
  // empty and keeps its bounds.
  SetPicture(TPicture{});
  if (!TBitmap::ReadDibSize(dib.data(), dib.size(), width, height)) return;
  pendingDib_ = std::move(dib);
  if (AutoSize) SetBounds(Left, Top, width, height);
}

const TPicture& TImage::Picture() const {
  if (!pendingDib_.empty()) {
    // The members are mutable, so this const getter decodes on first use. If decoding fails, the
    // picture stays empty. Swapping with an empty vector releases the buffer's memory either way,
    // so a failed decode is not tried again.
    auto bitmap = std::make_shared<TBitmap>();
    if (bitmap->LoadFromDib(pendingDib_.data(), pendingDib_.size())) picture_.Bitmap = bitmap;
    std::vector<std::uint8_t>().swap(pendingDib_);
  }
  return picture_;
}

void TImage::Paint(TCanvas& canvas) {
  const TPicture& picture = Picture();
  if (picture.Empty()) return;
  int x = 0;
  int y = 0;
  if (Center) {
    // For example, a 65-pixel picture in a 105-pixel control gives x = 20. A picture larger than
    // the control gets a negative offset and is cropped evenly on both sides.
    x = (Width - picture.Width()) / 2;
    y = (Height - picture.Height()) / 2;
  }
  canvas.Draw(x, y, *picture.Bitmap);
}

namespace {
int NextCommandId() {
  // Numbers from 100 upward, one per button across all forms; TForm::CommandFromChild matches them
  // against the low word of WM_COMMAND.
  static int next = 100;
  return next++;
}
}  // namespace

TButton::TButton(TComponent* owner)
    : TControl(owner), Caption("", nullptr), Font(&font_), commandId_(NextCommandId()) {
  Width.Assign(75);
  Height.Assign(25);
}

void TButton::Click() {
  // Storing the form's ModalResult before the click handler runs is what ShowModal's loop waits
  // for.
  if (ModalResult != mrNone && Parent()) Parent()->ModalResult = ModalResult;
  TControl::Click();
}

bool TButton::CreateWindowFor(WindowId parent) {
  window_ = Sys().CreateButton(parent, commandId_, Caption, BoundsRect(), Default, *Font);
  return window_ != 0;
}

void TButton::BoundsChanged() {
  // Buttons have their own system window, so instead of invalidating the form the window itself is
  // moved; this override replaces the base behaviour completely.
  if (window_) Sys().SetChildBounds(window_, BoundsRect());
}

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), Enabled(true, [this] { Update(); }), Interval(1000, [this] { Update(); }) {}

TTimer::~TTimer() {
  if (timer_) Sys().StopTimer(timer_);
}

// Assigning OnTimer starts nothing by itself. The timer runs only after Enabled or Interval is
// assigned while a handler is set. Running the handler through RunGuarded reports its exceptions
// and postpones deletions it requests.
void TTimer::Update() {
  if (timer_) {
    Sys().StopTimer(timer_);
    timer_ = 0;
  }
  if (Enabled && Interval > 0 && OnTimer) {
    timer_ = Sys().StartTimer(Interval, [this] {
      RunGuarded([this] {
        if (OnTimer) OnTimer(this);
      });
    });
  }
}

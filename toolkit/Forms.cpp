/*
 * Forms keep a z-ordered list of controls. They paint the windowless ones into an off-screen
 * buffer and route mouse and key messages to them. System messages come in through
 * DispatchFromSystem, which counts nesting depth so that components deleted during a handler wait
 * until the outermost call returns. Show, Hide, ShowModal and Close manage visibility, disabling
 * other forms while a modal form runs. TApplication records forms, creates the main window first,
 * runs the message loop and times hints for the control under the pointer. TScreen maps cursors to
 * system handles.
 */
#include "toolkit/Forms.h"

#include <algorithm>
#include <exception>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

int dispatchDepth = 0;  // calls from the system into the toolkit now on the stack
// Components waiting for dispatchDepth to fall back to zero.
std::vector<TComponent*> doomed;

void DeleteDoomed() {
  while (!doomed.empty()) {
    std::vector<TComponent*> now;
    // Swapping first means anything queued while these are deleted lands in a fresh list, which
    // the next round of the loop takes.
    now.swap(doomed);
    for (TComponent* component : now) delete component;
  }
}

// Counts one call from the system; the last one to return deletes what waited for it.
class FromSystem {
 public:
  FromSystem() { ++dispatchDepth; }
  ~FromSystem() {
    if (--dispatchDepth == 0) DeleteDoomed();
  }
};

}  // namespace

// At depth zero the component is deleted at once; null is ignored. Otherwise a control leaves its
// form now, so it disappears and gets no more input. The deletion waits, so the handler still on
// the stack never returns into freed memory.
void DeleteAfterDispatch(TComponent* component) {
  if (!component) return;
  if (dispatchDepth == 0) {
    delete component;
    return;
  }
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(nullptr);
  doomed.push_back(component);
}

TForm::TForm(TComponent* owner)
    : TComponent(owner),
      Caption("", [this] {
        if (window_) Sys().SetWindowCaption(window_, Caption);
      }),
      Left(0, [this] { OuterChanged(); }),
      Top(0, [this] { OuterChanged(); }),
      Width(320, [this] { OuterChanged(); }),
      Height(240, [this] { OuterChanged(); }),
      ClientWidth(320, [this] { ClientChanged(); }),
      ClientHeight(240, [this] { ClientChanged(); }),
      Visible(false, [this] {
        // When user code writes Visible, the property already holds the new value. Putting back
        // the old value lets the early-return checks in Show and Hide see the real state.
        // inVisibleChange_ keeps their own writes from coming back here. For example, Visible =
        // true on a hidden form becomes false again, then Show() runs.
        if (inVisibleChange_) return;
        const bool wanted = Visible;
        Visible.Assign(!wanted);
        if (wanted) Show(); else Hide();
      }),
      Font(&font_),
      font_(nullptr) {}

TForm::~TForm() {
  if (Application) Application->ForgetForm(this);
  // The controls are owned components; they must not reach back into a half-gone form.
  for (TControl* control : controls_) control->SetParentUnchecked(nullptr);
  controls_.clear();
  // The TComponent base destructor deletes the owned controls after this; their parent pointers
  // were already cleared above.
  if (window_) Sys().DestroyFormWindow(window_);
}

void TForm::CreateHandle() {
  // Calling it again after success does nothing. On any failure window_ ends at zero, so a later
  // call can try again.
  if (window_) return;
  TCreateParams params;
  CreateParams(params);
  window_ = Sys().CreateFormWindow(*this, params);
  if (!window_) throw EWindowFailure();
  for (TControl* control : controls_) {
    // Child windows are created in z-order, after the form window they live in.
    if (control->IsWindowed() && !control->CreateWindowFor(window_)) {
      DestroyHandle();
      throw EWindowFailure();
    }
  }
  ApplyBounds();
}

void TForm::DestroyHandle() {
  Sys().DestroyFormWindow(window_);
  window_ = 0;
  // Each control learns that its window went with the form's; buttons reset their handle.
  for (TControl* control : controls_) control->WindowDestroyed();
}

void TForm::CreateParams(TCreateParams& params) {
  params.Caption = Caption;
  params.Style = BorderStyle == bsNone ? WS_POPUP : (WS_CAPTION | WS_SYSMENU);
  // WS_CLIPCHILDREN keeps the form's painting from drawing over its button windows.
  params.Style |= WS_CLIPCHILDREN;
  params.X = Left;
  params.Y = Top;
  params.Width = Width;
  params.Height = Height;
  // Checked only when the window is created: setting OnDropFiles later does not make the window
  // accept drops.
  if (OnDropFiles) params.ExStyle |= WS_EX_ACCEPTFILES;
  // Secondary forms are owned by the main form's window; the main form, or any form without an
  // application, gets a taskbar window of its own.
  if (Application && Application->MainForm && Application->MainForm != this) {
    params.Owner = Application->MainForm->Handle();
  } else {
    params.AppWindow = true;
  }
}

TSize TForm::FrameSize() {
  TCreateParams params;
  CreateParams(params);
  // Returns the outer size minus the client size for the current border style, recomputed on each
  // call.
  return Sys().FrameExtent(params.Style, params.ExStyle);
}

void TForm::OuterChanged() {
  const TSize frame = FrameSize();
  // With a 16x39 frame, Width 320 gives ClientWidth 304. Assign keeps the client properties from
  // triggering ClientChanged in turn.
  ClientWidth.Assign(Width - frame.cx);
  ClientHeight.Assign(Height - frame.cy);
  ApplyBounds();
}

void TForm::ClientChanged() {
  const TSize frame = FrameSize();
  Width.Assign(ClientWidth + frame.cx);
  Height.Assign(ClientHeight + frame.cy);
  ApplyBounds();
}

void TForm::ApplyBounds() {
  if (!window_) return;
  Sys().SetWindowBounds(window_, Left, Top, Width, Height);
  // The buffer is rebuilt only when the client size changes. A zero or negative client size leaves
  // no buffer, and the whole client area is then repainted.
  if (!buffer_ || buffer_->Width != ClientWidth || buffer_->Height != ClientHeight) {
    buffer_.reset();
    if (ClientWidth > 0 && ClientHeight > 0) buffer_ = Sys().CreateSurface(ClientWidth, ClientHeight);
    InvalidateRect(TRect{0, 0, ClientWidth, ClientHeight});
  }
}

void TForm::SystemMoved(int left, int top, int width, int height, int clientLeft, int clientTop) {
  // Bounds reported by the system are stored without being sent back to it.
  Left.Assign(left);
  Top.Assign(top);
  Width.Assign(width);
  Height.Assign(height);
  const TSize frame = FrameSize();
  ClientWidth.Assign(width - frame.cx);
  ClientHeight.Assign(height - frame.cy);
  clientOrigin_ = TPoint{clientLeft, clientTop};
}

void TForm::Show() {
  if (Visible) return;
  // The window exists before Visible is set, so the show handler can use it.
  CreateHandle();
  inVisibleChange_ = true;
  Visible = true;
  inVisibleChange_ = false;
  // A show handler that fails does not leave a form marked visible that nobody can see: the
  // window still comes up, and the error goes on to whoever reports it.
  std::exception_ptr failure;
  if (OnShow) {
    try {
      OnShow(this);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (!Visible) {  // the show handler may have hidden the form again
    if (failure) std::rethrow_exception(failure);
    return;
  }
  // Centring happens on the first show only. For example, a 1920-pixel screen and a Width of 320
  // give Left 800.
  if (Position == poScreenCenter && !shownOnce_) {
    const TSize screen = Sys().ScreenSize();
    Left.Assign((screen.cx - Width) / 2);
    Top.Assign((screen.cy - Height) / 2);
    ApplyBounds();
  }
  shownOnce_ = true;
  InvalidateRect(TRect{0, 0, ClientWidth, ClientHeight});
  Sys().ShowFormWindow(window_, true);
  if (failure) std::rethrow_exception(failure);
}

void TForm::Hide() {
  if (!Visible) return;
  inVisibleChange_ = true;
  Visible = false;
  inVisibleChange_ = false;
  // A press still held on one of its controls ends here, as when the capture is lost.
  if (captured_) {
    EndPress();
    Sys().ReleaseMouseCapture();
  }
  // Drops a hint timed on this form.
  if (Application) Application->ForgetForm(this);
  Sys().ShowFormWindow(window_, false);
}

TModalResult TForm::ShowModal() {
  // Returns mrCancel at once when the form is already modal or already visible.
  if (modal_ || Visible) return mrCancel;
  std::vector<TForm*> disabled;
  if (Application) {
    for (TForm* form : Application->Forms()) {
      if (form != this && form->Visible) {
        Sys().EnableWindow(form->Handle(), false);
        disabled.push_back(form);
      }
    }
  }
  ModalResult = mrNone;
  modal_ = true;
  // The owners take input again before this window goes, so that the system gives the
  // activation back to them rather than to another program's window. The same happens when
  // the show or close handler fails, so that an error never leaves the program locked.
  auto end = [&] {
    for (TForm* form : disabled) Sys().EnableWindow(form->Handle(), true);
    Hide();
    modal_ = false;
  };
  try {
    Show();
    // A show handler that sets ModalResult skips the loop entirely.
    if (ModalResult == mrNone) Sys().RunModalLoop(*this);
    // A loop that ends without a result, for example through Close, counts as a cancel.
    if (ModalResult == mrNone) ModalResult = mrCancel;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
  } catch (...) {
    end();
    throw;
  }
  end();
  return ModalResult;
}

void TForm::Close() {
  if (modal_) {
    // Ends the modal loop; the loop's end runs the close handler.
    ModalResult = mrCancel;
    return;
  }
  DoClose();
}

void TForm::DoClose() {
  const bool isMain = Application && Application->MainForm == this;
  // Once the program is terminating, further closes of the main form are ignored.
  if (isMain && Application->Terminated) return;
  TCloseAction action = isMain ? caFree : caHide;
  // The handler may change the action; caNone keeps the form open. Any other action hides it, and
  // for the main form also ends the message loop.
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  Hide();
  if (isMain) Application->Terminate();
}

void TForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      Paint();
      break;
    case WM_CLOSE:
      Close();
      break;
    case WM_SETCURSOR:
      SetCursorForPointer(message);
      break;
    case WM_COMMAND:
      CommandFromChild(message);
      break;
    case WM_CAPTURECHANGED:
      CaptureLost(message);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      RouteMouse(message);
      break;
    case WM_KEYDOWN:
      KeyDown(message);
      break;
    case WM_DROPFILES: {
      const std::vector<std::string> files = Sys().DroppedFiles(message.WParam);
      // The handler runs only when at least one file came with the drop.
      message.Result = 0;
      if (OnDropFiles && !files.empty()) OnDropFiles(this, files);
      break;
    }
    default:
      DefaultHandler(message);
      break;
  }
}

void TForm::DispatchFromSystem(TMessage& message) {
  // Exceptions are reported here rather than passed back into the system's window procedure.
  FromSystem call;
  try {
    Dispatch(message);
  } catch (...) {
    ReportEscapedException();
  }
}

void TForm::DefaultHandler(TMessage& message) {
  message.Result = Sys().DefaultWindowProc(window_, message.Msg, message.WParam, message.LParam);
}

void TForm::InvalidateRect(const TRect& rect) {
  // Clipped to the client area. For example, (300,0,340,20) on a 320-wide client becomes
  // (300,0,320,20). Nothing happens without a window or when the result is empty.
  const TRect r = rect.Intersect(TRect{0, 0, ClientWidth, ClientHeight});
  if (window_ && !r.IsEmpty()) Sys().InvalidateRect(window_, r);
}

void TForm::InsertControl(TControl* control) {
  // The newest control goes last in the list, which makes it the topmost.
  controls_.push_back(control);
  if (window_ && control->IsWindowed() && !control->CreateWindowFor(window_)) throw EWindowFailure();
}

void TForm::RemoveControl(TControl* control) {
  // Removing the control that holds a press also ends the capture and the record of held buttons,
  // so the press cannot reach it later.
  if (captured_ == control) {
    captured_ = nullptr;
    pressed_ = 0;
    Sys().ReleaseMouseCapture();
  }
  if (active_ == control) active_ = nullptr;
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // What the control covered shows what lies below it at the next paint.
  InvalidateRect(control->shownBounds_);
  control->shownBounds_ = TRect{};
}

TControl* TForm::ControlAt(int x, int y) const {
  // Searches from the topmost control down. Windowed controls are skipped because their own
  // windows get their mouse messages. Returns null when no control is under the point.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    if (control->Visible && !control->IsWindowed() && control->BoundsRect().Contains(x, y)) return control;
  }
  return nullptr;
}

void TForm::Paint() {
  const TRect dirty = Sys().BeginPaint(window_);
  // The buffer is created on the first paint if ApplyBounds has not made one.
  if (!buffer_ && ClientWidth > 0 && ClientHeight > 0) buffer_ = Sys().CreateSurface(ClientWidth, ClientHeight);
  if (!buffer_) {
    // With no client area, the paint cycle is still closed, with an empty region.
    Sys().EndPaint(window_, *Sys().CreateSurface(1, 1), TRect{});
    return;
  }
  const TRect r = dirty.Intersect(TRect{0, 0, buffer_->Width, buffer_->Height});
  if (!r.IsEmpty()) {
    TCanvas background(*buffer_, r, TPoint{0, 0});
    background.FillRect(r, Color);
    // Controls paint bottom to top. Each gets a canvas clipped to its part of the dirty area, with
    // the origin at the control's top-left corner.
    for (TControl* control : controls_) {
      if (!control->Visible || control->IsWindowed()) continue;
      const TRect area = control->BoundsRect().Intersect(r);
      if (area.IsEmpty()) continue;
      TCanvas canvas(*buffer_, area, TPoint{control->Left, control->Top});
      control->Paint(canvas);
    }
  }
  Sys().EndPaint(window_, *buffer_, r);
}

namespace {

// Anything that is not a right or middle message counts as left, including mouse moves.
TMouseButton ButtonOf(unsigned msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

unsigned ButtonFlag(TMouseButton button) {
  return button == mbLeft ? MK_LBUTTON : button == mbRight ? MK_RBUTTON : MK_MBUTTON;
}

TShiftState ShiftOf(std::uintptr_t keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  // The message's key flags carry no Alt bit, so Alt is read from the key state, where a negative
  // value means the key is down.
  if (Sys().GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

}  // namespace

void TForm::RouteMouse(TMessage& message) {
  const int x = LParamX(message.LParam);
  const int y = LParamY(message.LParam);
  const TShiftState shift = ShiftOf(message.WParam);
  const TMouseButton button = ButtonOf(message.Msg);
  message.Result = 0;
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      TControl* under = ControlAt(x, y);
      // Hints follow the control under the pointer even while another control holds the press.
      if (Application) Application->HintMouseMove(*this, under);
      TControl* control = captured_ ? captured_ : under;
      if (control) control->MouseMove(shift, x - control->Left, y - control->Top);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      if (Application) Application->CancelHint();
      const bool doubleClick =
          message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK;
      TControl* control = captured_ ? captured_ : ControlAt(x, y);
      // When the topmost control has no mouse handlers, the press goes nowhere; it does not fall
      // through to controls below.
      if (!control || !control->WantsMouse()) break;
      // Only the first button of a press captures the pointer and moves the focus; further buttons
      // join the same press.
      if (!captured_) {
        captured_ = control;
        Sys().SetMouseCapture(window_);
        if (control->TabStop) FocusControl(control);
      }
      pressed_ |= ButtonFlag(button);
      // Remembers a left double click, so its release fires no Click: a double click produces one
      // Click, then DblClick.
      if (button == mbLeft) suppressClick_ = doubleClick;
      if (doubleClick && button == mbLeft) control->DblClick();
      // The double click may have closed or hidden things; the control itself stays.
      control->MouseDown(button, shift | (doubleClick ? ssDouble : 0), x - control->Left, y - control->Top);
      break;
    }
    default: {  // a button went up
      TControl* control = captured_;
      if (!control) break;
      // On a button-up the flags name the buttons still held. Capture ends only when none remain,
      // so releasing the right button while the left is held keeps the press.
      const std::uintptr_t stillDown = message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
      pressed_ &= ~static_cast<std::uintptr_t>(ButtonFlag(button));
      if (!stillDown) {
        captured_ = nullptr;
        pressed_ = 0;
        Sys().ReleaseMouseCapture();
      }
      // A Click needs the release to happen inside the control's bounds.
      const bool inside = control->BoundsRect().Contains(x, y);
      if (button == mbLeft) {
        const bool click = inside && !suppressClick_;
        suppressClick_ = false;
        if (click) control->Click();
      }
      control->MouseUp(button, shift, x - control->Left, y - control->Top);
      break;
    }
  }
}

void TForm::KeyDown(TMessage& message) {
  unsigned short key = static_cast<unsigned short>(message.WParam);
  TShiftState shift = 0;
  if (Sys().GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (Sys().GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (Sys().GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  // The focused control first, then Tab's move of the focus, then the form.
  if (active_ && active_->OnKeyDown) active_->OnKeyDown(active_, key, shift);
  // A Tab with Ctrl or Alt is not a focus move. The key is consumed only when there was a control
  // to move the focus to.
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    if (MoveFocus(!(shift & ssShift))) key = 0;
  }
  if (key && OnKeyDown) OnKeyDown(this, key, shift);
  // Keys nobody consumed go on to the system's default handling.
  if (key) {
    DefaultHandler(message);
  } else {
    message.Result = 0;
  }
}

void TForm::FocusControl(TControl* control) {
  if (control == active_) return;
  TControl* old = active_;
  active_ = control;
  // Both the old and the new control repaint, so either can draw its focus state.
  if (old) old->Invalidate();
  if (control) control->Invalidate();
}

bool TForm::MoveFocus(bool forward) {
  std::vector<TControl*> stops;
  for (TControl* control : controls_) {
    // Stops are visible TabStop controls in z-order.
    if (control->TabStop && control->Visible) stops.push_back(control);
  }
  if (stops.empty()) return false;
  auto at = std::find(stops.begin(), stops.end(), active_);
  std::size_t next = 0;
  if (at != stops.end()) {
    const std::size_t i = static_cast<std::size_t>(at - stops.begin());
    // The search wraps around. For example, with three stops and the focus on index 0, moving
    // backward gives (0+3-1)%3 = 2. With no focused stop, forward picks the first and backward the
    // last.
    next = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
  } else if (!forward) {
    next = stops.size() - 1;
  }
  FocusControl(stops[next]);
  return true;
}

void TForm::CaptureLost(TMessage& message) {
  message.Result = 0;
  // Another window (a menu, a task switch) took the pointer in the middle of a press: the
  // press ends there, with a release for each button still down and no click.
  if (!captured_ || static_cast<WindowId>(message.LParam) == window_) return;
  EndPress();
}

void TForm::EndPress() {
  TControl* control = captured_;
  const std::uintptr_t pressed = pressed_;
  // The state is cleared before any handler runs, so a handler that comes back into the form sees
  // no press.
  captured_ = nullptr;
  pressed_ = 0;
  suppressClick_ = false;
  if (!control) return;
  const TPoint p = ScreenToClient(Sys().GetCursorPos());
  for (TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
    if (!(pressed & ButtonFlag(button))) continue;
    control->MouseUp(button, 0, p.x - control->Left, p.y - control->Top);
    // Stops when a handler has removed the control from the form.
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) break;
  }
}

void TForm::SetCursorForPointer(TMessage& message) {
  // The low word of LParam is the hit-test code; only the client area gets the toolkit's cursor.
  if ((message.LParam & 0xFFFF) != HTCLIENT || !Screen) {
    DefaultHandler(message);
    return;
  }
  // Screen->Cursor, when it is not crDefault, overrides every control's cursor; otherwise the
  // control under the pointer decides, and the arrow is the final default.
  TCursor cursor = Screen->Cursor;
  if (cursor == crDefault) {
    const TPoint p = ScreenToClient(Sys().GetCursorPos());
    TControl* control = ControlAt(p.x, p.y);
    cursor = control ? control->Cursor : crDefault;
  }
  if (cursor == crDefault) cursor = crArrow;
  Sys().SetCursor(Screen->CursorHandle(cursor));
  // Returning 1 tells the system the cursor is already set.
  message.Result = 1;
}

void TForm::CommandFromChild(TMessage& message) {
  // The low word of WParam holds the command id given to the button when it was created.
  const int id = static_cast<int>(message.WParam & 0xFFFF);
  for (TControl* control : controls_) {
    auto* button = dynamic_cast<TButton*>(control);
    if (button && button->CommandId() == id) {
      button->Click();
      return;
    }
  }
  DefaultHandler(message);
}

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  Screen = new TScreen();
}

TApplication::~TApplication() {
  // Stops the hint timer before anything it points at is deleted.
  CancelHint();
  DeleteDoomed();
  // Forms are owned components; they go with the application, newest first.
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    forms_.pop_back();
    delete form;
  }
  delete Screen;
  Screen = nullptr;
  // Clears the global only if a newer application has not replaced this one.
  if (Application == this) Application = nullptr;
}

void TApplication::AddForm(TForm* form) {
  forms_.push_back(form);
  // The first form added becomes the main form.
  if (!MainForm) MainForm = form;
  // The main form's window is made at once: every other window is owned by it. The others get
  // theirs when first shown, so that start-up makes only the window it shows.
  if (form == MainForm) form->CreateHandle();
}

void TApplication::Run() {
  if (!MainForm) return;
  // No window procedure is on the stack yet: a failure of the main form's show is reported
  // here, and the program goes on with the window as far as it got.
  RunGuarded([this] { MainForm->Show(); });
  // The loop is skipped when the show already led to Terminate.
  if (!Terminated) Sys().RunMessageLoop();
}

void TApplication::Terminate() {
  // Calling it more than once posts only one quit.
  if (Terminated) return;
  Terminated = true;
  Sys().QuitMessageLoop();
}

void TApplication::ShowException(const std::string& message) {
  Sys().ShowSystemMessageBox(Sys().ActiveWindow(), Title, message);
}

void ReportEscapedException() {
  std::string text;
  try {
    // Rethrows the exception being handled, so this must be called from inside a catch block.
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "An unknown error occurred.";
  }
  // Adds a final period: "Disk full" becomes "Disk full."; an empty message stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  if (Application) {
    Application->ShowException(text);
  } else {
    Sys().ShowSystemMessageBox(Sys().ActiveWindow(), "", text);
  }
}

void RunGuarded(const std::function<void()>& handler) {
  // Counts as a call from the system, so deletions requested by the handler wait until it returns.
  FromSystem call;
  try {
    handler();
  } catch (...) {
    ReportEscapedException();
  }
}

void TApplication::HintMouseMove(TForm& form, TControl* control) {
  TControl* wanted = (control && control->ShowHint && !control->Hint.empty()) ? control : nullptr;
  // Nothing changes while the pointer stays over the same candidate control, including after its
  // hint has timed out.
  if (wanted == hintControl_) return;
  CancelHint();
  if (!wanted) return;
  hintForm_ = &form;
  hintControl_ = wanted;
  hintElapsed_ = 0;
  // Each new candidate starts a fresh poll timer with the elapsed time at zero.
  hintTimer_ = Sys().StartTimer(HintPollMs, [this] { RunGuarded([this] { HintTick(); }); });
}

void TApplication::HintTick() {
  if (!hintControl_ || !hintForm_) {
    CancelHint();
    return;
  }
  const TPoint pointer = Sys().GetCursorPos();
  const TPoint p = hintForm_->ScreenToClient(pointer);
  if (!hintForm_->Visible || hintForm_->ControlAt(p.x, p.y) != hintControl_) {
    CancelHint();
    return;
  }
  hintElapsed_ += HintPollMs;
  // The hint appears on the first tick at or after HintPauseMs and is placed 20 pixels below the
  // pointer.
  if (!hintShown_ && hintElapsed_ >= HintPauseMs && hintElapsed_ < HintPauseMs + HintHideMs) {
    TFont font;
    font.Height = 12;
    Sys().ShowHintWindow(TPoint{pointer.x, pointer.y + 20}, hintControl_->Hint, font);
    hintShown_ = true;
  } else if (hintShown_ && hintElapsed_ >= HintPauseMs + HintHideMs) {
    // Shown long enough: hide it, and show it again only after the pointer moves to another control.
    Sys().HideHintWindow();
    hintShown_ = false;
    // hintControl_ stays set after the timer stops, so the same control does not show its hint
    // again until the pointer leaves it.
    Sys().StopTimer(hintTimer_);
    hintTimer_ = 0;
  }
}

void TApplication::CancelHint() {
  if (hintTimer_) Sys().StopTimer(hintTimer_);
  hintTimer_ = 0;
  if (hintShown_) Sys().HideHintWindow();
  hintShown_ = false;
  hintControl_ = nullptr;
  hintForm_ = nullptr;
  hintElapsed_ = 0;
}

void TApplication::ForgetControl(TControl* control) {
  // A control being destroyed must not stay the hint's target.
  if (hintControl_ == control) CancelHint();
}

void TApplication::ForgetForm(TForm* form) {
  if (hintForm_ == form) CancelHint();
}

TScreen::TScreen()
    : Cursor(crDefault, [this] { Sys().SetCursor(CursorHandle(Cursor)); }) {}

CursorId TScreen::CursorHandle(TCursor cursor) {
  auto it = Cursors.find(cursor);
  // A cursor registered in Cursors with a nonzero handle wins; otherwise the system's standard
  // cursor is used.
  if (it != Cursors.end() && it->second) return it->second;
  return Sys().StandardCursor(cursor);
}

// Forms, the application object and the screen.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Controls.h"

struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

// A window the system could not make (on the 9x family when its resources for windows are
// used up, on the NT family when the desktop's memory is): the show, or the start-up, that
// needed it fails with this, and the error is reported as any other. Not a std::runtime_error,
// which would bring the library's other string into the Windows program (see Registry.h).
class EWindowFailure : public std::exception {
 public:
  const char* what() const noexcept override { return "Could not open window."; }
};

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
// Files were dropped on the form from the shell.
using TDropFilesEvent = std::function<void(TObject* sender, const std::vector<std::string>& files)>;

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  Property<std::string> Caption;
  Property<int> Left;
  Property<int> Top;
  Property<int> Width;   // outer size
  Property<int> Height;
  Property<int> ClientWidth;
  Property<int> ClientHeight;
  Property<bool> Visible;  // setting it shows or hides the form
  TFormBorderStyle BorderStyle = bsSingle;
  TPosition Position = poDesigned;
  TColor Color = clBtnFace;
  TFont* Font;
  TModalResult ModalResult = mrNone;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;
  TKeyEvent OnKeyDown;
  // Set before the form's window is made, it lets the shell drop files on the form.
  TDropFilesEvent OnDropFiles;

  void Show();
  void Hide();
  TModalResult ShowModal();
  void Close();
  bool IsModal() const { return modal_; }
  WindowId Handle() const { return window_; }

  // Creates the system window if it is not made yet: the application calls it for the main
  // form once the form object is complete, and the first show calls it for every form.
  // Throws EWindowFailure, with no window made, when the system cannot make the form's
  // window or one of its controls'.
  void CreateHandle();
  virtual void CreateParams(TCreateParams& params);
  // Every message to the form arrives here; the default passes it to DefaultHandler.
  virtual void Dispatch(TMessage& message);
  void DefaultHandler(TMessage& message);
  // Where the system hands the form a message: an exception that escapes a handler is
  // reported and the program goes on.
  void DispatchFromSystem(TMessage& message);

  void InvalidateRect(const TRect& rect);
  const std::vector<TControl*>& Controls() const { return controls_; }
  // The topmost visible control at a client point, or none.
  TControl* ControlAt(int x, int y) const;
  // The control with the keyboard's focus, or none; giving it the focus repaints the control
  // that loses it and the one that gets it.
  TControl* ActiveControl() const { return active_; }
  void FocusControl(TControl* control);
  TPoint ScreenToClient(const TPoint& p) const { return TPoint{p.x - clientOrigin_.x, p.y - clientOrigin_.y}; }
  // The system reports where the window now is (dragged by the user, for instance).
  void SystemMoved(int left, int top, int width, int height, int clientLeft, int clientTop);
  // The system names the form's window as soon as it exists, before its first message.
  void SystemAttached(WindowId window) { window_ = window; }
  const Surface* Buffer() const { return buffer_.get(); }

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void DestroyHandle();
  void OuterChanged();
  void ClientChanged();
  void ApplyBounds();
  TSize FrameSize();
  void Paint();
  void RouteMouse(TMessage& message);
  void KeyDown(TMessage& message);
  void SetCursorForPointer(TMessage& message);
  void DoClose();
  void CommandFromChild(TMessage& message);
  void CaptureLost(TMessage& message);
  // Ends the press held on the captured control: a release for each button still down, and
  // no click.
  void EndPress();

  WindowId window_ = 0;
  std::vector<TControl*> controls_;
  std::unique_ptr<Surface> buffer_;
  TControl* captured_ = nullptr;
  TControl* active_ = nullptr;
  bool MoveFocus(bool forward);
  std::uintptr_t pressed_ = 0;  // the buttons (MK_ bits) pressed on the captured control
  bool suppressClick_ = false;
  bool modal_ = false;
  bool shownOnce_ = false;
  bool inVisibleChange_ = false;
  TPoint clientOrigin_;
  TFont font_;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  std::string Title;
  TForm* MainForm = nullptr;
  bool Terminated = false;

  // Makes a form owned by the application, handing its constructor what follows the owner.
  template <class T, class... Args>
  void CreateForm(T*& reference, Args&&... args) {
    reference = new T(this, std::forward<Args>(args)...);
    AddForm(reference);
  }
  // Shows the main form and runs the message loop until it closes.
  void Run();
  void Terminate();
  // Reports an exception that escaped an event handler in a system message box owned by the
  // active window; the program goes on.
  void ShowException(const std::string& message);
  const std::vector<TForm*>& Forms() const { return forms_; }

  // The hint window: the form reports which control the pointer moves over.
  void HintMouseMove(TForm& form, TControl* control);
  void CancelHint();
  TControl* HintControl() const { return hintControl_; }
  void ForgetControl(TControl* control);
  void ForgetForm(TForm* form);

  static constexpr unsigned HintPollMs = 50;
  static constexpr unsigned HintPauseMs = 500;
  static constexpr unsigned HintHideMs = 5000;

 private:
  void AddForm(TForm* form);
  void HintTick();
  std::vector<TForm*> forms_;
  TForm* hintForm_ = nullptr;
  TControl* hintControl_ = nullptr;
  TimerId hintTimer_ = 0;
  unsigned hintElapsed_ = 0;
  bool hintShown_ = false;
};

class TScreen {
 public:
  TScreen();
  std::map<int, CursorId> Cursors;  // the program's own cursors by index
  Property<TCursor> Cursor;         // overrides every control's cursor while not crDefault
  CursorId CursorHandle(TCursor cursor);
  int Width() { return Sys().ScreenSize().cx; }
  int Height() { return Sys().ScreenSize().cy; }
};

extern TApplication* Application;

// For a catch block where the system called the toolkit: reports the exception being handled.
void ReportEscapedException();
// Deletes a component once the message being dispatched has been handled, so that a handler
// still on the stack (its own, or a caller's further up) never uses it freed; a control leaves
// its form at once. With no dispatch under way it is deleted at once.
void DeleteAfterDispatch(TComponent* component);
// Runs a handler the system calls into (a timer, a callback), reporting what escapes it.
void RunGuarded(const std::function<void()>& handler);
extern TScreen* Screen;

/*
 * Speaks text through the JAWS automation object or, failing that, through UI Automation
 * notifications. create settles which of the two is used, and say then follows that choice; before
 * a successful create it fails. On the notification path, Notifier holds the library, its function
 * pointers and a provider for the window. The same provider is the source of the notifications and
 * the answer to a screen reader's object request, so both refer to one element.
 */
#include "platform/win32/jaws_reader.h"

#include <uiautomationcore.h>

#include "platform/win32/ansi_text.h"

namespace vt::platform::win32 {

namespace {

// Missing from the SDK headers at hand, and the function itself is only in
// newer systems (Windows 10 1709 on): looked up at run time.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantAll = 0;
constexpr int kNotificationProcessingImportantMostRecent = 1;
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing,
                                           BSTR text, BSTR activity);
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId: its header is not C++ here

// The window as UI Automation sees it: a provider with no properties of its
// own, hosted by the window's standard one, which gives it a name and place.
class WindowProvider final : public IRawElementProviderSimple {
 public:
  WindowProvider(HWND window, HostProvider host) : window_(window), host_(host) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Both interfaces are served by the same pointer. The caller receives a reference of its own,
    // hence the AddRef.
    if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple) {
      *out = static_cast<IRawElementProviderSimple*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (!options) return E_POINTER;
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
    if (!pattern) return E_POINTER;
    *pattern = nullptr;
    // Null with S_OK means that the pattern is not supported; it is not an error.
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);  // empty: the host's value holds
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (!host) return E_POINTER;
    return host_(window_, host);
  }

 private:
  // Private, so the object can end only through Release and cannot be made on the stack.
  ~WindowProvider() = default;
  HWND window_;
  HostProvider host_;
  // Starts at 1 for the creator. providerOf puts the new object straight into a ComPtr, which
  // takes over that reference without an AddRef.
  LONG refs_ = 1;
};

}  // namespace

// UI Automation's library, kept loaded while its functions may be called.
class JawsReader::Notifier {
 public:
  static std::unique_ptr<Notifier> load() {
    // Only the system directory is searched, so a library of the same name beside the program is
    // not picked up.
    HMODULE library = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) return nullptr;
    auto raise = reinterpret_cast<RaiseNotification>(
        reinterpret_cast<void*>(GetProcAddress(library, "UiaRaiseNotificationEvent")));
    auto host = reinterpret_cast<HostProvider>(
        reinterpret_cast<void*>(GetProcAddress(library, "UiaHostProviderFromHwnd")));
    // Both functions are needed: one raises the notification, the other gives the provider its
    // host. No Notifier owns the library yet, so it is freed here.
    if (!raise || !host) {
      FreeLibrary(library);
      return nullptr;
    }
    // Without it the window keeps the system's element; notifications
    // are still raised.
    auto answer = reinterpret_cast<ReturnProvider>(
        reinterpret_cast<void*>(GetProcAddress(library, "UiaReturnRawElementProvider")));
    return std::unique_ptr<Notifier>(new Notifier(library, raise, host, answer));
  }
  ~Notifier() {
    // UI Automation lets go of the providers it was given for the window.
    if (answered_) answer_(window_, 0, 0, nullptr);
    // Released by hand because the member's own destructor would run only after this body, when
    // the library has already been let go.
    provider_.reset();
    FreeLibrary(library_);
  }
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  Status notify(HWND window, const std::string& text, bool flush) {
    if (!window) return Status::failure("no window to announce from");
    const Bstr said(wide(text)), activity(L"Vantorel");
    if (!said || !activity) return Status::failure("Out of memory");
    // Flush: a newer text replaces one not yet read.
    const int processing = flush ? kNotificationProcessingImportantMostRecent : kNotificationProcessingImportantAll;
    if (HRESULT hr = raise_(providerOf(window), kNotificationKindOther, processing, said.get(), activity.get()); FAILED(hr))
      return failed("the notification was not raised", hr);
    return Status::success();
  }

  std::optional<LRESULT> answer(HWND window, WPARAM w, LPARAM l) {
    // The object id comes in the low 32 bits, not always sign-extended.
    if (!answer_ || static_cast<LONG>(l) != kRootObjectId) return std::nullopt;
    IRawElementProviderSimple* provider = providerOf(window);
    // Remembered so that the destructor disconnects the window only if a provider was ever handed
    // out for it.
    answered_ = true;
    return answer_(window, w, l, provider);
  }

 private:
  Notifier(HMODULE library, RaiseNotification raise, HostProvider host, ReturnProvider answer)
      : library_(library), raise_(raise), host_(host), answer_(answer) {}

  // Keeps one provider for as long as the window stays the same, and replaces it when another
  // window is given. The returned pointer is borrowed: provider_ keeps the reference.
  IRawElementProviderSimple* providerOf(HWND window) {
    if (window != window_ || !provider_) {
      provider_.reset();
      *provider_.put() = new WindowProvider(window, host_);
      window_ = window;
    }
    return provider_.get();
  }

  HMODULE library_;
  RaiseNotification raise_;
  HostProvider host_;
  ReturnProvider answer_;
  bool answered_ = false;
  HWND window_ = nullptr;
  ComPtr<IRawElementProviderSimple> provider_;
};

JawsReader::JawsReader(std::function<HWND()> window) : window_(std::move(window)) {}
// Defined here, where Notifier is a complete type, because destroying the unique_ptr needs its
// destructor.
JawsReader::~JawsReader() = default;

Status JawsReader::create() {
  // Once either path is set up, further calls change nothing, so a program that began with
  // notifications does not move to JAWS later.
  if (jaws_ || notifier_) return Status::success();
  Status jaws = createJaws();
  if (jaws) return jaws;
  notifier_ = Notifier::load();
  return notifier_ ? Status::success() : jaws;
}

Status JawsReader::createJaws() {
  CLSID clsid;
  if (HRESULT hr = CLSIDFromProgID(L"FreedomSci.JawsApi", &clsid); FAILED(hr)) return failed("no JAWS", hr);
  ComPtr<IDispatch> made;
  if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, made.putVoid()); FAILED(hr))
    return failed("cannot create the JAWS object", hr);
  // GetIDsOfNames takes pointers to non-const text, so the name is a local array and not a
  // literal.
  wchar_t name[] = L"SayString";
  LPOLESTR names[] = {name};
  if (HRESULT hr = made->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &sayString_); FAILED(hr))
    return failed("the JAWS object has no SayString", hr);
  // Stored only after SayString was found, so a non-null jaws_ implies that sayString_ holds a
  // usable id.
  jaws_ = std::move(made);
  return Status::success();
}

Status JawsReader::say(const std::string& text, bool flush) {
  if (jaws_) return sayJaws(text, flush);
  if (notifier_) {
    // A notification cannot silence what a reader is saying.
    if (text.empty()) return Status::success();
    return notifier_->notify(window_(), text, flush);
  }
  return Status::failure("Object required");
}

std::optional<LRESULT> JawsReader::answerObjectRequest(HWND window, WPARAM w, LPARAM l) {
  if (!notifier_) return std::nullopt;
  return notifier_->answer(window, w, l);
}

Status JawsReader::sayJaws(const std::string& text, bool flush) {
  // Empty text with flush still goes to JAWS, where it cuts off the current speech; without flush
  // there is nothing to do.
  if (text.empty() && !flush) return Status::success();
  const Bstr said(wide(text));
  if (!said) return Status::failure("Out of memory");
  // Automation takes the arguments last first.
  VARIANTARG args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_BOOL;
  args[0].boolVal = flush ? VARIANT_TRUE : VARIANT_FALSE;
  VariantInit(&args[1]);
  args[1].vt = VT_BSTR;
  // The string is lent: `said` frees it at the end of the function. Clearing args[1] with
  // VariantClear would free it a second time.
  args[1].bstrVal = said.get();
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT hr = jaws_->Invoke(sayString_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                   &exception, &badArgument);
  // Read before VariantClear, which resets the type to empty and would lose the answer.
  const bool refused = result.vt == VT_BOOL && result.boolVal == VARIANT_FALSE;
  VariantClear(&result);
  // With this code the callee has filled in `exception`, and its three strings are the caller's to
  // free. The description is copied first. If it is empty, the general failure below reports the
  // code, since DISP_E_EXCEPTION is itself a failure.
  if (hr == DISP_E_EXCEPTION) {
    std::wstring why = exception.bstrDescription ? exception.bstrDescription : L"";
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (!why.empty()) return Status::failure("JAWS failed: " + ansi(why));
  }
  if (FAILED(hr)) return failed("JAWS did not take the text", hr);
  // JAWS answers false while it is not running.
  if (refused) return Status::failure("JAWS did not speak the text");
  return Status::success();
}

}  // namespace vt::platform::win32

// Stand-ins for the SAPI voice and the JAWS automation object, registered in
// a test prefix in their place, and for UI Automation's notifications (the
// same DLL copied in as uiautomationcore.dll): every call the program makes
// is written to the file named by VT_SPEECH_LOG (one UTF-8 line each), so a
// test can check the exact texts, rates and flags.
#include <windows.h>
#include <sapi.h>
#include <uiautomationcore.h>

#include <string>

namespace {

// {6C1B4A52-8E0B-4C8D-9A57-3F2E41D0B101} and ...B102: our own classes; the
// test points the ProgIDs SAPI.SpVoice and FreedomSci.JawsApi at them.
const CLSID kVoiceDouble = {0x6c1b4a52, 0x8e0b, 0x4c8d, {0x9a, 0x57, 0x3f, 0x2e, 0x41, 0xd0, 0xb1, 0x01}};
// Differs from the voice's id in the last byte only; DllGetClassObject tells the two doubles apart
// by it.
const CLSID kJawsDouble = {0x6c1b4a52, 0x8e0b, 0x4c8d, {0x9a, 0x57, 0x3f, 0x2e, 0x41, 0xd0, 0xb1, 0x02}};

// Living objects of this DLL, factories included, plus the locks taken through LockServer.
// DllCanUnloadNow answers from it, so each increment needs its decrement.
LONG objects = 0;

std::string utf8(const wchar_t* text) {
  if (!text || !*text) return {};
  // The first call only measures. With a length of -1 the terminator is counted too: "Hi" gives 3,
  // and the string is cut back to 2 after the second call.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminator
  return out;
}

// Opens and closes the file for each line, so a test can read what has been logged while the
// program still runs.
void log(const std::string& line) {
  wchar_t path[MAX_PATH];
  // Returns 0 when the variable is not set; the doubles then work as usual but write nothing.
  if (!GetEnvironmentVariableW(L"VT_SPEECH_LOG", path, MAX_PATH)) return;
  // FILE_APPEND_DATA puts every write at the end of the file, and the sharing flags let another
  // copy of this DLL have the same log open. OPEN_ALWAYS creates the file on first use.
  HANDLE f = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  // The line end goes out in the same write as the text, so another writer's line cannot come
  // between them.
  const std::string bytes = line + "\n";
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

// IUnknown for one interface besides itself.
template <class Interface>
class Unknown : public Interface {
 public:
  // A new object already holds one reference, its creator's, who must call Release once after
  // handing it on.
  Unknown(REFIID iid) : iid_(iid) { InterlockedIncrement(&objects); }
  // Virtual because Release deletes through this base class.
  virtual ~Unknown() { InterlockedDecrement(&objects); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Every interface accepted here is answered with the same pointer, so `also` may only name
    // interfaces that Interface itself derives from.
    if (iid == IID_IUnknown || iid == iid_ || also(iid)) {
      *out = static_cast<Interface*>(this);
      // The reference that now belongs to the caller.
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  // Lets a double accept further interfaces; by default there are none.
  virtual bool also(REFIID) { return false; }

 private:
  IID iid_;
  LONG refs_ = 1;
};

// Whatever the program calls beyond what it should is logged as such.
#define UNEXPECTED(name) { log("unexpected " name); return E_NOTIMPL; }

// Speak, SetRate and WaitUntilDone are the calls that succeed. The rest of ISpVoice has to be
// defined for the class to be created at all, and each of those methods logs its name and fails,
// so a new call by the program shows up in the log.
class VoiceDouble final : public Unknown<ISpVoice> {
 public:
  VoiceDouble() : Unknown(IID_ISpVoice) {}
  HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* stream) override {
    // The flags come first, in decimal, and the text last, since it may hold spaces: flags 3 with
    // "Hello" give "Speak 3 Hello". A null text is logged as empty.
    log("Speak " + std::to_string(flags) + " " + utf8(text));
    // The stream number is optional for the caller; every utterance gets the same one.
    if (stream) *stream = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetRate(LONG rate) override {
    log("Rate " + std::to_string(rate));
    return S_OK;
  }
  // Speaks in no time: always done.
  HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return S_OK; }

  // The macro supplies the whole body, braces and return included, so no semicolon follows it.
  HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override UNEXPECTED("SetNotifySink")
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override UNEXPECTED("SetNotifyWindowMessage")
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override UNEXPECTED("SetNotifyCallbackFunction")
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM, LPARAM) override UNEXPECTED("SetNotifyCallbackInterface")
  HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override UNEXPECTED("SetNotifyWin32Event")
  HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override UNEXPECTED("WaitForNotifyEvent")
  HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override {
    // Written out because the macro returns an HRESULT and this method a HANDLE.
    log("unexpected GetNotifyEventHandle");
    return nullptr;
  }
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override UNEXPECTED("SetInterest")
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override UNEXPECTED("GetEvents")
  HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override UNEXPECTED("GetInfo")
  HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override UNEXPECTED("SetOutput")
  HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override UNEXPECTED("GetOutputObjectToken")
  HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override UNEXPECTED("GetOutputStream")
  HRESULT STDMETHODCALLTYPE Pause() override UNEXPECTED("Pause")
  HRESULT STDMETHODCALLTYPE Resume() override UNEXPECTED("Resume")
  HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken*) override UNEXPECTED("SetVoice")
  HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override UNEXPECTED("GetVoice")
  HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override UNEXPECTED("SpeakStream")
  HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override UNEXPECTED("GetStatus")
  HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override UNEXPECTED("Skip")
  HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override UNEXPECTED("SetPriority")
  HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override UNEXPECTED("GetPriority")
  HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override UNEXPECTED("SetAlertBoundary")
  HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override UNEXPECTED("GetAlertBoundary")
  HRESULT STDMETHODCALLTYPE GetRate(LONG*) override UNEXPECTED("GetRate")
  HRESULT STDMETHODCALLTYPE SetVolume(USHORT) override UNEXPECTED("SetVolume")
  HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override UNEXPECTED("GetVolume")
  HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override UNEXPECTED("SetSyncSpeakTimeout")
  HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override UNEXPECTED("GetSyncSpeakTimeout")
  HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override {
    log("unexpected SpeakCompleteEvent");
    return nullptr;
  }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override UNEXPECTED("IsUISupported")
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override UNEXPECTED("DisplayUI")

 protected:
  // ISpVoice inherits from both of these, so its pointer serves for them too.
  bool also(REFIID iid) override { return iid == IID_ISpEventSource || iid == IID_ISpNotifySource; }
};

// The automation object: SayString(text, flush) only.
class JawsDouble final : public Unknown<IDispatch> {
 public:
  // A caller binds late: it asks GetIDsOfNames for the number of "SayString" and passes that
  // number to Invoke.
  JawsDouble() : Unknown(IID_IDispatch) {}
  static constexpr DISPID kSayString = 1;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // 0 says that there is no type information, so callers have to go by name.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override UNEXPECTED("GetTypeInfo")
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) {
      // The TRUE makes the comparison ignore case, as is usual for automation names: "saystring"
      // is found as well.
      const bool known = CompareStringOrdinal(names[i], -1, L"SayString", -1, TRUE) == CSTR_EQUAL;
      if (!known) log("unexpected name " + utf8(names[i]));
      ids[i] = known ? kSayString : DISPID_UNKNOWN;
      if (!known) return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    // The flag is tested as a bit, so a call that also allows a property read passes. Exactly two
    // arguments are required, which makes rgvarg[0] and rgvarg[1] below valid.
    if (id != kSayString || !(flags & DISPATCH_METHOD) || !params || params->cArgs != 2) {
      log("unexpected Invoke " + std::to_string(id));
      return DISP_E_MEMBERNOTFOUND;
    }
    // Last argument first.
    VARIANT text, flush;
    // VariantChangeType clears its target before writing to it, so both must be valid empty
    // variants first.
    VariantInit(&text);
    VariantInit(&flush);
    // Converts into copies and leaves the caller's arguments alone. A flush passed as the integer
    // 1 is thus accepted like a true boolean, and the text stands at index 1 because the order is
    // reversed.
    if (FAILED(VariantChangeType(&text, &params->rgvarg[1], 0, VT_BSTR)) ||
        FAILED(VariantChangeType(&flush, &params->rgvarg[0], 0, VT_BOOL))) {
      log("unexpected SayString arguments");
      return DISP_E_TYPEMISMATCH;
    }
    // VARIANT_TRUE is -1, so flush is tested for non-zero and logged as 1 or 0.
    log("SayString " + std::string(flush.boolVal ? "1 " : "0 ") + utf8(text.bstrVal));
    // The converted text owns a string that must be freed; a boolean owns nothing, so flush needs
    // no clearing.
    VariantClear(&text);
    // A caller that ignores the return value may pass null here. Otherwise it is told that the
    // text was spoken.
    if (result) {
      VariantInit(result);
      result->vt = VT_BOOL;
      result->boolVal = VARIANT_TRUE;
    }
    return S_OK;
  }
};

// One factory class serves both doubles; the flag given to its constructor decides which one
// CreateInstance makes.
class Factory final : public Unknown<IClassFactory> {
 public:
  explicit Factory(bool jaws) : Unknown(IID_IClassFactory), jaws_(jaws) {}
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    // The casts give both branches the same type, which the conditional operator needs.
    IUnknown* made = jaws_ ? static_cast<IUnknown*>(new JawsDouble) : static_cast<IUnknown*>(new VoiceDouble);
    const HRESULT hr = made->QueryInterface(iid, out);
    // Drops the creator's reference. If QueryInterface succeeded, the caller's is the only one
    // left; if it refused the interface, the object is deleted here.
    made->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    // A lock counts like a living object, so the DLL stays loaded even when no object is left.
    if (lock) InterlockedIncrement(&objects);
    else InterlockedDecrement(&objects);
    return S_OK;
  }

 private:
  bool jaws_;
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // COM asks here for a factory by class id; anything but the two doubles is turned away with *out
  // already null.
  if (clsid != kVoiceDouble && clsid != kJawsDouble) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory(clsid == kJawsDouble);
  const HRESULT hr = factory->QueryInterface(iid, out);
  // As in CreateInstance, this leaves the caller's reference or deletes the factory.
  factory->Release();
  return hr;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return objects == 0 ? S_OK : S_FALSE; }

// UI Automation: the notification, the window's host provider it needs, and
// the window's answer to a reader asking for its element.
namespace {
// The window last passed to UiaHostProviderFromHwnd. UiaRaiseNotificationEvent sends its question
// there, so the host provider must have been asked for before.
HWND hostWindow = nullptr;
// Set only while a notification is being raised. It is compared and never called, so no reference
// is held.
IRawElementProviderSimple* notifying = nullptr;
// A marker of our own: UiaReturnRawElementProvider returns it, and the window has to pass it on
// unchanged as its answer to WM_GETOBJECT.
constexpr LRESULT kElementAnswer = 0x5eed;
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId: its header is not C++ here
}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** host) {
  if (!host) return E_INVALIDARG;
  *host = nullptr;
  log(std::string("host provider ") + (IsWindow(window) ? "of a window" : "of no window"));
  hostWindow = window;
  // Success comes with a null host, as there is no real provider to give; callers must cope with
  // that.
  return IsWindow(window) ? S_OK : E_INVALIDARG;
}

extern "C" __declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM w, LPARAM l,
                                                                          IRawElementProviderSimple* element) {
  // A call without an element, with both message parameters 0, is how a window says that its
  // elements are to be released.
  if (!element) {
    log(std::string("elements released ") + (w == 0 && l == 0 && IsWindow(window) ? "for the window" : "oddly"));
    return 0;
  }
  // Only the low 32 bits of l are compared, so -25 is recognised whether or not it was
  // sign-extended to 64 bits.
  log(std::string("element ") + (element == notifying ? "the notifying provider" : "another provider") +
      (static_cast<LONG>(l) == kRootObjectId ? " for the root" : " for another id"));
  return kElementAnswer;
}

extern "C" __declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind,
                                                                        int processing, BSTR text, BSTR activity) {
  if (!provider) return E_INVALIDARG;
  // A reader asks the element for its host window first.
  IRawElementProviderSimple* host = nullptr;
  // The provider is expected to reach UiaHostProviderFromHwnd from this call, which also sets
  // hostWindow for the message below.
  if (FAILED(provider->get_HostRawElementProvider(&host))) log("unexpected: no host");
  if (host) host->Release();
  // Then for the window's own element, as a client does.
  notifying = provider;
  // SendMessageW returns only after the window procedure has answered, so its call to
  // UiaReturnRawElementProvider happens while `notifying` is still set.
  const LRESULT answered = SendMessageW(hostWindow, WM_GETOBJECT, 0, static_cast<LPARAM>(kRootObjectId));
  if (answered != kElementAnswer) log("the window did not answer with its element");
  // From here on, an element returned for some other request is logged as another provider.
  notifying = nullptr;
  // The activity is written before the text, the reverse of the parameters, so that the free text
  // ends the line.
  log("Notify " + std::to_string(kind) + " " + std::to_string(processing) + " " + utf8(activity) + " " + utf8(text));
  return S_OK;
}

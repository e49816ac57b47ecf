/*
 * Implements the automation objects as thin COM objects that share one TWordSession. A path such
 * as Selection.Font.Bold runs through property gets that each make a new object, until the last
 * handler converts the argument and calls the session. What is typed or set is kept in the
 * session, so it does not matter that a caller resolves the path anew for each call. Every object
 * holds a share of the session, which therefore ends only after the last of them is released.
 */
#include "platform/word/word_objects.h"

#include "platform/com/dispatch_table.h"
#include "platform/com/unknown.h"

namespace qv {
namespace {

// Named as the source of the errors that RequireDocument raises.
constexpr const char* Source = "Word.Application";

// Adds no methods to IDispatch; it gives all the classes below one interface type, so that a
// single table and handler type fits them all.
class IWordObject : public IDispatch {
public:
  static constexpr IID iid = Guid("{8C3F6A21-5D47-4E0B-A1C9-37E2B5D0F614}");
  using TBase = IDispatch;
};

// One object of the model: its session and its own table, whose handlers reach it as TSelf.
template <class TSelf>
class TWordObject : public TComObject<TDualImpl<IWordObject>> {
public:
  explicit TWordObject(std::shared_ptr<TWordSession> Session) : session_(std::move(Session)) {}
  // The reference is valid only while this object, or another holder of the session, lives.
  TWordSession& Session() const { return *session_; }
  // Handed to each child object, which keeps the session alive even if the caller has already
  // released the parent.
  const std::shared_ptr<TWordSession>& Shared() const { return session_; }

  // The cast is unchecked. It holds because a class's handlers sit only in its own table, which
  // DispatchTable serves for that class alone; a handler moved to another class's table must have
  // its Of match the new class.
  static TSelf& Of(IWordObject& Object) { return static_cast<TSelf&>(Object); }

protected:
  // Resolved at compile time through TSelf, so each derived class has to supply a static Table().
  const TDispatchTable<IWordObject>& DispatchTable() const override { return TSelf::Table(); }

private:
  std::shared_ptr<TWordSession> session_;
};

using TEntry = TDispatchEntry<IWordObject>;

// A new object of kind T, returned as the call's result (which holds its one reference).
template <class T, class... TArgs>
HRESULT ReturnObject(TInvokeArgs& Args, TArgs&&... Made) {
  T* object = new T(std::forward<TArgs>(Made)...);
  // A new object starts without a reference, so this one keeps it alive while the result takes its
  // own; the Release below then leaves the result as the only holder.
  object->AddRef();
  Args.Return(TVariant(static_cast<IDispatch*>(object)));
  object->Release();
  return S_OK;
}

// Throws instead of returning a code so that the caller gets a readable message along with the
// failure. The session's own setters and typing calls do not check for a document, so handlers
// that use them call this first.
void RequireDocument(const TWordSession& Session) {
  if (!Session.HasActiveDocument()) {
    throw EOleException(DISP_E_EXCEPTION, Source,
                        "Dieser Befehl ist nicht verfügbar, weil kein Dokument geöffnet ist.");
  }
}

// The properties can be written but not read back. They set the format for text typed from now on
// and leave the text already in the document unchanged.
class TFont : public TWordObject<TFont> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    // Built once, on the first call, and shared by all objects of the class. An entry gives the
    // name, its dispatch id, the kinds of call it answers, the parameter names and the handler.
    static const TDispatchTable<IWordObject> table{
        {"Name", 1, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           Of(self).Session().SetFontName(BstrToUtf8(args.PutValue(VT_BSTR).bstrVal));
           return S_OK;
         }},
        {"Size", 2, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           // Asked for as a double, so an integer 16 from the caller arrives as 16.0 and
           // fractional sizes are kept.
           Of(self).Session().SetFontSize(args.PutValue(VT_R8).dblVal);
           return S_OK;
         }},
        {"Bold", 3, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           // Compared with VARIANT_FALSE because an automation true is -1, not 1.
           Of(self).Session().SetBold(args.PutValue(VT_BOOL).boolVal != VARIANT_FALSE);
           return S_OK;
         }},
        {"Color", 4, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           // Passed on in blue-green-red order; SetColor splits it into its parts.
           Of(self).Session().SetColor(args.PutValue(VT_I4).lVal);
           return S_OK;
         }},
    };
    return table;
  }
};

// Unlike the font, a change here also reaches the paragraph the selection is already in.
class TParagraphFormat : public TWordObject<TParagraphFormat> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"LeftIndent", 1, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           // In points; the session converts to the document's unit, so 145 must not be scaled
           // here.
           Of(self).Session().SetLeftIndent(args.PutValue(VT_R8).dblVal);
           return S_OK;
         }},
    };
    return table;
  }
};

// Has no position of its own: the insertion point and the formats belong to the session, so two
// Selection objects held at once type at the same place.
class TSelection : public TWordObject<TSelection> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"Font", 1, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) { return ReturnObject<TFont>(args, Of(self).Shared()); }},
        {"ParagraphFormat", 2, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           return ReturnObject<TParagraphFormat>(args, Of(self).Shared());
         }},
        {"TypeText", 3, DISPATCH_METHOD, {"Text"},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           // Index 0 is the parameter named "Text" in this entry, so the text is found there when
           // the caller passes it by name; renaming it would break such callers.
           Of(self).Session().TypeText(args.Text(0).Utf8());
           return S_OK;
         }},
        {"TypeParagraph", 4, DISPATCH_METHOD, {},
         [](IWordObject& self, TInvokeArgs&) {
           RequireDocument(Of(self).Session());
           Of(self).Session().TypeParagraph();
           return S_OK;
         }},
    };
    return table;
  }
};

// The window and each of its panes give out the same kind of view onto the same session values, so
// a type set through ActivePane is also what ActiveWindow.View reports.
class TView : public TWordObject<TView> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"SplitSpecial", 1, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           args.Return(TVariant(static_cast<std::int32_t>(Of(self).Session().SplitSpecial)));
           return S_OK;
         }},
        {"Type", 2, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           // The get and the put of Type are separate entries with one name and one id, told apart
           // by the kind of call; the two ids must stay equal.
           args.Return(TVariant(static_cast<std::int32_t>(Of(self).Session().ViewType)));
           return S_OK;
         }},
        {"Type", 2, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           TWordSession& session = Of(self).Session();
           // Any number is stored as given and read back unchanged.
           session.ViewType = args.PutValue(VT_I4).lVal;
           session.Note("View.Type=" + std::to_string(session.ViewType));
           return S_OK;
         }},
        {"SeekView", 3, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           TWordSession& session = Of(self).Session();
           session.SeekView = args.PutValue(VT_I4).lVal;
           session.Note("View.SeekView=" + std::to_string(session.SeekView));
           return S_OK;
         }},
    };
    return table;
  }
};

// The one object here with a value of its own, the pane's number. It is fixed when the object is
// made, while the panes themselves are only a count in the session.
class TPane : public TWordObject<TPane> {
public:
  // The default of 1 serves ActivePane, which passes no index and so always stands for the first
  // pane.
  TPane(std::shared_ptr<TWordSession> Session, int Index = 1) : TWordObject(std::move(Session)), Index(Index) {}
  int Index;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"View", 1, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) { return ReturnObject<TView>(args, Of(self).Shared()); }},
        {"Close", 2, DISPATCH_METHOD, {},
         [](IWordObject& self, TInvokeArgs&) {
           // The index is checked again at this point, since the count may have dropped after the
           // object was made: with two panes, holding Panes(2) and closing Panes(1) leaves a count
           // of 1, and closing the held pane then gives DISP_E_BADINDEX.
           return Of(self).Session().ClosePane(Of(self).Index) ? S_OK : DISP_E_BADINDEX;
         }},
    };
    return table;
  }
};

// Reached only with a document open, as the application checks that before making one.
class TWindow : public TWordObject<TWindow> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"View", 1, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) { return ReturnObject<TView>(args, Of(self).Shared()); }},
        {"ActivePane", 2, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) { return ReturnObject<TPane>(args, Of(self).Shared()); }},
        // The collection's items count from 1.
        {"Panes", 3, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {"Index"},
         [](IWordObject& self, TInvokeArgs& args) {
           const int index = args.Long(0);
           // With PaneCount 2, indexes 1 and 2 are accepted, while 0 and 3 are refused before any
           // object is made.
           if (index < 1 || index > Of(self).Session().PaneCount) return DISP_E_BADINDEX;
           return ReturnObject<TPane>(args, Of(self).Shared(), index);
         }},
    };
    return table;
  }
};

// Available without a document, since Add is the call that opens the first one.
class TDocuments : public TWordObject<TDocuments> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"Add", 1, DISPATCH_METHOD, {},
         [](IWordObject& self, TInvokeArgs&) {
           // No object is returned; the caller goes on through Selection and ActiveWindow, which
           // now refer to the new document.
           Of(self).Session().AddDocument();
           return S_OK;
         }},
        {"Count", 2, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           args.Return(TVariant(static_cast<std::int32_t>(Of(self).Session().Documents().size())));
           return S_OK;
         }},
    };
    return table;
  }
};

// The root of every path. Version, Visible and Documents work from the start, whereas ActiveWindow
// and Selection fail until Documents.Add has been called.
class TApplication : public TWordObject<TApplication> {
public:
  using TWordObject::TWordObject;
  static const TDispatchTable<IWordObject>& Table() {
    static const TDispatchTable<IWordObject> table{
        {"Version", 1, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           args.Return(TVariant(Of(self).Session().Version));
           return S_OK;
         }},
        {"Visible", 2, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           args.Return(TVariant(Of(self).Session().Visible));
           return S_OK;
         }},
        {"Visible", 2, DISPATCH_PROPERTYPUT, {},
         [](IWordObject& self, TInvokeArgs& args) {
           TWordSession& session = Of(self).Session();
           session.Visible = args.PutValue(VT_BOOL).boolVal != VARIANT_FALSE;
           // Logged from the converted value, so the log reads True or False whatever form the
           // caller passed.
           session.Note(std::string("Visible=") + (session.Visible ? "True" : "False"));
           return S_OK;
         }},
        {"Documents", 3, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) { return ReturnObject<TDocuments>(args, Of(self).Shared()); }},
        {"ActiveWindow", 4, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           // Checked when the path is resolved, so even a plain read such as SplitSpecial needs an
           // open document.
           RequireDocument(Of(self).Session());
           return ReturnObject<TWindow>(args, Of(self).Shared());
         }},
        {"Selection", 5, DISPATCH_PROPERTYGET, {},
         [](IWordObject& self, TInvokeArgs& args) {
           RequireDocument(Of(self).Session());
           return ReturnObject<TSelection>(args, Of(self).Shared());
         }},
    };
    return table;
  }
};

}  // namespace

IDispatch* NewWordApplication(std::shared_ptr<TWordSession> Session) {
  auto* application = new TApplication(std::move(Session));
  // This reference belongs to the caller, who must release it or attach it without adding another;
  // otherwise the session never ends.
  application->AddRef();
  return application;
}

}  // namespace qv

/*
 * Chooses between the web page and the bundled text of a legal document. Open looks up the
 * address, tests the network and asks for the browser, and the first of these that fails sets both
 * the outcome and the note for the reader. The title, that note and the bundled text then go to a
 * document window. The returned outcome tells the caller which path was taken.
 */
#include "src/shell/LegalDocuments.h"

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"
#include "src/common/ConstDefine.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/shell/Window/DocumentWindow.h"
#include "src/shell/Window/WindowSystem.h"

std::string LegalDocuments::Title(Kind kind) {
    return kind == Kind::TermsOfUse ? "Terms of Use" : "Privacy Policy";
}

std::string LegalDocuments::Address(Kind kind) {
    return kind == Kind::TermsOfUse ? ConstDefine::TermsOfUseUrl() : ConstDefine::PrivacyPolicyUrl();
}

std::string LegalDocuments::BundledText(Kind kind) {
    const char* path = kind == Kind::TermsOfUse ? "Text/TermsOfUse" : "Text/PrivacyPolicy";
    // Only a load that gives no value reaches the error, and the apology returned then keeps the
    // window from opening without a text.
    if (std::optional<std::string> text = eng::ResourceLoader::LoadText(path)) return *text;
    eng::Log::Error(std::string("LegalDocuments: the bundled text ") + path + " is missing");
    return "The text of this document could not be found in the game's files.";
}

LegalDocuments::Outcome LegalDocuments::Open(Kind kind) {
    const std::string address = Address(kind);
    Outcome outcome = Outcome::OpenedPage;
    std::string note;
    // The order gives the reader the most exact reason: without an address the network is not
    // tested, and when offline the browser is not asked.
    if (address.empty()) {
        outcome = Outcome::ShownNoAddress;
        note = "This is the copy that comes with the game.";
    } else if (!GlobalFunctionManager::InternetConditionCheck()) {
        outcome = Outcome::ShownOffline;
        note = "You are offline: this is the copy that comes with the game.";
    } else if (!GlobalFunctionManager::OpenURL(address)) {
        outcome = Outcome::ShownOpenFailed;
        note = "The page could not be opened: this is the copy that comes with the game.";
    }
    if (outcome == Outcome::OpenedPage) return outcome;

    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    if (!windows) {
        eng::Log::Error("LegalDocuments: no window system to show " + Title(kind));
        return Outcome::NothingShown;
    }
    // The window has to be shown first, because it is then looked up as the current top window. A
    // top window without a DocumentWindow counts as a failure.
    windows->WindowShow(Window::WindowSystem::eWindowListId::Popup_Text_Document, false);
    Window::WindowBase* top = windows->GetCurrentTopWindow();
    auto* window = top ? top->GetComponent<DocumentWindow>() : nullptr;
    if (!window) {
        eng::Log::Error("LegalDocuments: the document window could not be made");
        return Outcome::NothingShown;
    }
    window->SetDocument(Title(kind), note, BundledText(kind));
    return outcome;
}

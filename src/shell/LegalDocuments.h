#pragma once

#include <string>

// The terms of use and the privacy policy: the web page when there is an address and a
// network, otherwise (or when the page cannot be opened) the copy that ships with the
// game, in a scrolling window that says why it is shown.
class LegalDocuments {
public:
    enum class Kind { TermsOfUse, PrivacyPolicy };
    enum class Outcome { OpenedPage, ShownNoAddress, ShownOffline, ShownOpenFailed, NothingShown };

    static Outcome Open(Kind kind);
    // The bundled copy ("Text/TermsOfUse", "Text/PrivacyPolicy"); a short apology when missing.
    static std::string BundledText(Kind kind);
    static std::string Title(Kind kind);
    static std::string Address(Kind kind);
};

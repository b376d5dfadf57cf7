#pragma once
// Some decoders do not fail on a file cut short: libjpeg fills the missing
// rows with grey and only warns. While alive, this catches the warnings of
// Qt's image plugins, so that a damaged picture is refused rather than turned
// into shares with a grey band.

#include <QString>
#include <QtMessageHandler>

namespace lumisplit {

class DecodeWarnings {
public:
    DecodeWarnings();
    ~DecodeWarnings();
    DecodeWarnings(const DecodeWarnings&) = delete;
    DecodeWarnings& operator=(const DecodeWarnings&) = delete;

    // The first warning that says the data is damaged; empty when none did.
    QString Damage() const;
    // Every warning so far, joined; they often say why a decoder gave up.
    QString All() const;
};

} // namespace lumisplit

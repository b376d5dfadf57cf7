#pragma once
// Some decoders do not fail on a file cut short: libjpeg fills the missing
// rows with grey and only warns. Others (libpng, libtiff) write their reasons
// straight to stderr, ahead of our own message. While alive, this catches
// both: every message of Qt's image plugins, and what the decoders' libraries
// write to stderr (fd 2 goes to a scratch file meanwhile), so that a damaged
// picture is refused in our words with theirs attached, and nothing else
// reaches the terminal. Decoding runs on one thread at a time; another
// thread's stderr output in that time is caught with it.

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
    // Everything said so far, one remark per line joined with "; "; they
    // often say why a decoder gave up.
    QString All() const;

private:
    int m_savedStderr = -1; // the real stderr while fd 2 points at m_scratch
    int m_scratch = -1;
};

} // namespace lumisplit

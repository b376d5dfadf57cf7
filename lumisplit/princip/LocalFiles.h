#pragma once
// The main window's and the lab's files as the core names them, and the
// question that asks the user for one to open.

#include "shell/Interaction.h"

#include <QFile>
#include <QString>
#include <string>

namespace lumisplit {

// A path as the file system spells it (the core takes 8-bit names).
inline std::string LocalName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Asks for an existing file of the filter's kinds.
inline FileRequest OpenFileRequest(const QString& title, const QString& filter,
                                   const QString& startPath = {}) {
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = title;
    request.filter = filter;
    request.mustExist = true;
    request.startPath = startPath;
    return request;
}

} // namespace lumisplit

// Shift-JIS (CP932) text of the table and slide files, against Qt strings and
// this machine's UTF-8 file names.
#pragma once

#include <QString>
#include <optional>
#include <string>

// For showing table text. Bytes that are not valid Shift-JIS show as U+FFFD;
// the table keeps them as they are, since showing never writes back.
QString fromcp932(const std::string &bytes);

// For storing typed or chosen text; nothing when CP932 cannot hold it (é,
// emoji). The JIS forms of a few signs that Linux input methods produce (〜 −
// ‖ ¢ £ ¬ —) become their Windows equivalents.
std::optional<std::string> tocp932(const QString &text);

// As tocp932, with "?" for each character CP932 cannot hold: only for text
// whose other characters must be kept, such as a shown caption that held
// bytes which were not Shift-JIS and is now being edited.
std::string tocp932replacing(const QString &text);

// The characters of text that tocp932 can hold, in order and unchanged; the
// others are left out.
QString cp932characters(const QString &text);

// Bytes the text takes in CP932, for typed-length limits. A character CP932
// cannot hold counts as two bytes.
int cp932length(const QString &text);

// The native (UTF-8) file name for a path held in the table, as written. A
// file the table names is opened through materialfile
// (platform/system/materialfile.h), which also finds a Windows show's files.
std::string nativename(const std::string &cp932path);

// The table form of a file name; nothing when CP932 cannot hold it. Unlike
// typed text, no character is swapped for a look-alike: the name must lead
// back to the same file.
std::optional<std::string> cp932name(const std::string &nativepath);
std::optional<std::string> cp932path(const QString &path);

// A native file name as a Qt string, and back.
QString fromnative(const std::string &nativepath);
std::string tonative(const QString &path);

#pragma once
// The About box's credits without their widgets: the entries of "credits.ini" ("name | address" per
// line) and the rule that decides which addresses a click may open.
#include <string>
#include <vector>

class TText_Reader;

struct TCredit_Entry {
    std::string name;
    std::string address;
};

// Every line up to where only blanks remain; a line without "|" is a name with no address.
std::vector<TCredit_Entry> read_credits(TText_Reader& file);
// The same from a file; a missing or unreadable file gives no entries and no message.
std::vector<TCredit_Entry> read_credits_file(const std::string& path);

// Only a web page or an e-mail address is handed to the desktop: a file, a path or a program named
// in the file is never opened or started.
bool credit_address_opens(const std::string& address);

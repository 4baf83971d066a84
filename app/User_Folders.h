#pragma once
// Where the user's own files go. The program folder may be read-only (an installed program), so what the
// user changes or makes is kept in the user's folders, never beside the program.
#include <string>

// The folder for files the user changes that came with the program (an edited Scale.ini): the XDG data
// folder's "velutone" (~/.local/share/velutone/). Ends with "/"; created on demand by the writer.
std::string user_data_dir();
// Where the first Save and Open start: the user's Music folder when it exists, else the home folder.
// Ends with "/".
std::string user_documents_dir();
// The user's copy of a program file when one exists, else the program folder's. An empty user_dir
// has no copies.
std::string user_or_program_file(const std::string& program_dir, const std::string& name);
std::string user_or_program_file(const std::string& program_dir, const std::string& name,
                                 const std::string& user_dir);

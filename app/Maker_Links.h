#pragma once
// Where "Quorvane Home Page", "&Mail technical support" and "Examples from other users..." lead: the
// maker's addresses from the settings when they are configured, else the installed user guide and the
// examples folder, so that no menu item leads to an address that does not exist.
#include <string>

enum class TMaker_Item { home_page, technical_support, other_examples };

struct TMaker_Link {
    std::string address;          // a web or mail address for the desktop's handler
    std::string help_page;        // else this page of the user guide
    bool examples_folder = false; // else the program's examples folder
};

// web_address counts only as an http or https address; support_address is a mail address.
TMaker_Link maker_link(TMaker_Item item, const std::string& web_address, const std::string& support_address);

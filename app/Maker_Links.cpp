/*
 * Picks the target of a menu item: the configured address when it passes a simple form check,
 * otherwise a page of the user guide or the examples folder. Each item fills just one field of the
 * result, so the other two keep their defaults.
 */
#include "Maker_Links.h"

namespace {

bool is_web_address(const std::string& address) {
    return (address.rfind("http://", 0) == 0 && address.size() > 7) ||
           (address.rfind("https://", 0) == 0 && address.size() > 8);
}

std::string without_trailing_slash(std::string address) {
    // All trailing slashes go, so the path appended later begins with a single one.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

TMaker_Link maker_link(TMaker_Item item, const std::string& web_address, const std::string& support_address) {
    const bool web = is_web_address(web_address);
    TMaker_Link link;
    switch (item) {
    case TMaker_Item::home_page:
        if (web)
            link.address = web_address;
        else
            link.help_page = "index.md";
        break;
    case TMaker_Item::technical_support:
        if (support_address.find('@') != std::string::npos)
            link.address =
                support_address.rfind("mailto:", 0) == 0 ? support_address : "mailto:" + support_address;
        else
            link.help_page = "support.md";
        break;
    case TMaker_Item::other_examples:
        if (web)
            link.address = without_trailing_slash(web_address) + "/links/contrib.shtml";
        else
            link.examples_folder = true;
        break;
    }
    return link;
}

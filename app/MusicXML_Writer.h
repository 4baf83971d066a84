#pragma once
// MusicXML for score editors: the score of a piece as a partwise document (".musicxml") or in the
// compressed container (".mxl", a zip holding the document and its META-INF/container.xml).
#include "Score.h"

#include <string>

// The document's bytes (UTF-8).
std::string musicxml_document(const TScore& score, const std::string& title);
// Writes the document, or for a name ending in ".mxl" (any case) the compressed container, through
// an atomic save. EInOutError when the file cannot be written.
void write_musicxml(const std::string& path, const TScore& score, const std::string& title);

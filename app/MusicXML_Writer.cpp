/*
 * Turns a score into MusicXML text and saves it plain or zipped. The document starts with the
 * title, rights and part list; then each part is written measure by measure, voice by voice and
 * element by element. All helpers append to one QXmlStreamWriter, which keeps the stack of open
 * elements, so each helper must close what it opened. The order of the calls is the order of the
 * elements in the file, and MusicXML prescribes that order.
 */
#include "MusicXML_Writer.h"

#include "Pitch_Spelling.h"
#include "Text_File.h"
#include "Zip_Writer.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cctype>

namespace {
QString q(const std::string& text) {
    return QString::fromStdString(text);
}
QString number(int n) {
    return QString::number(n);
}

void write_part_list(QXmlStreamWriter& xml, const TScore& score) {
    xml.writeStartElement("part-list");
    for (const TScore_Part& part : score.parts) {
        // The id is built from the channel, and write_part builds the same one, which is how a
        // part finds its entry here. Two parts on one channel would share an id, so channels must
        // differ.
        const QString id = "P" + number(part.channel);
        xml.writeStartElement("score-part");
        xml.writeAttribute("id", id);
        // A part without a name is listed by its channel, such as "Channel 3".
        xml.writeTextElement("part-name",
                             q(part.name.empty() ? "Channel " + std::to_string(part.channel) : part.name));
        xml.writeStartElement("score-instrument");
        xml.writeAttribute("id", id + "-I1");
        xml.writeTextElement("instrument-name", q(part.instrument));
        xml.writeEndElement();
        xml.writeStartElement("midi-instrument");
        // Must equal the score-instrument id above, since it ties the MIDI data to that
        // instrument.
        xml.writeAttribute("id", id + "-I1");
        xml.writeTextElement("midi-channel", number(part.channel));
        // MusicXML counts programs from 1, so program 0 is written as 1. The channel is written as
        // it stands.
        xml.writeTextElement("midi-program", number(part.program + 1));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Low parts read better on the bass staff.
bool bass_clef(const TScore_Part& part) {
    // Averages the pitch of all notes in the part, each note counting once whatever its length.
    // Pitches 48 and 60 average 54 and give the bass clef; 55 and above give the treble clef. A
    // part with only rests has count 0, which is tested before the division and gives the treble
    // clef.
    long sum = 0;
    long count = 0;
    for (const auto& m : part.measures)
        for (const auto& v : m.voices)
            for (const auto& e : v.elements)
                for (const auto& n : e.notes) {
                    sum += n.pitch;
                    ++count;
                }
    return count > 0 && sum / count < 55;
}

void write_attributes(QXmlStreamWriter& xml, const TScore& score, const TScore_Part& part) {
    xml.writeStartElement("attributes");
    // Divisions per quarter note: the unit in which the duration elements, those of backup
    // included, are counted.
    xml.writeTextElement("divisions", number(score_divisions));
    xml.writeStartElement("key");
    xml.writeTextElement("fifths", number(score.fifths));
    xml.writeEndElement();
    xml.writeStartElement("time");
    xml.writeTextElement("beats", number(score.beats));
    xml.writeTextElement("beat-type", number(score.beat_type));
    xml.writeEndElement();
    xml.writeStartElement("clef");
    const bool bass = bass_clef(part);
    xml.writeTextElement("sign", bass ? "F" : "G");
    xml.writeTextElement("line", bass ? "4" : "2");
    xml.writeEndElement();
    xml.writeEndElement();
}

// Writes the tempo twice: the metronome mark is what a reader sees, the sound element is what
// playback follows.
void write_tempo(QXmlStreamWriter& xml, int tempo) {
    xml.writeStartElement("direction");
    xml.writeAttribute("placement", "above");
    xml.writeStartElement("direction-type");
    xml.writeStartElement("metronome");
    xml.writeTextElement("beat-unit", "quarter");
    xml.writeTextElement("per-minute", number(tempo));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEmptyElement("sound");
    // Attributes written right after writeEmptyElement still belong to that element. It needs no
    // end call, so the next writeEndElement closes the direction.
    xml.writeAttribute("tempo", number(tempo));
    xml.writeEndElement();
}

void write_pitch(QXmlStreamWriter& xml, int midi_note, int fifths) {
    const TSpelled_Pitch p = spell_pitch(midi_note, fifths);
    xml.writeStartElement("pitch");
    xml.writeTextElement("step", QString(QChar(p.step)));
    // A natural note has no alter element.
    if (p.alter != 0) xml.writeTextElement("alter", number(p.alter));
    xml.writeTextElement("octave", number(p.octave));
    xml.writeEndElement();
}

// Called with "tie" for the sound and with "tied" for the drawn curve. A note in the middle of a
// tied chain gets both elements, the stop before the start.
void write_tie_elements(QXmlStreamWriter& xml, const char* element, const TScore_Element& e) {
    if (e.tie_from_previous) {
        xml.writeEmptyElement(element);
        xml.writeAttribute("type", "stop");
    }
    if (e.tie_to_next) {
        xml.writeEmptyElement(element);
        xml.writeAttribute("type", "start");
    }
}

// One <note> per pitch; the second and later pitches of a chord carry <chord/>.
void write_element(QXmlStreamWriter& xml, const TScore_Element& e, int voice, int fifths) {
    const TWritten_Value value = written_value(e.duration);
    // A rest has no notes but still needs one note element, hence at least one pass.
    const std::size_t count = std::max<std::size_t>(1, e.notes.size());
    for (std::size_t i = 0; i < count; ++i) {
        xml.writeStartElement("note");
        // MusicXML gives dynamics as a percentage of velocity 90: velocity 45 becomes 50.00 and
        // 127 becomes 141.11. The attribute must be written before the first child element, while
        // the start tag is still open.
        if (!e.notes.empty())
            xml.writeAttribute("dynamics", QString::number(e.notes[i].velocity * 100.0 / 90.0, 'f', 2));
        // Without the chord mark the note would start after the previous one instead of together
        // with it.
        if (i > 0) xml.writeEmptyElement("chord");
        if (e.notes.empty()) {
            xml.writeEmptyElement("rest");
            if (e.whole_measure_rest) xml.writeAttribute("measure", "yes");
        } else {
            write_pitch(xml, e.notes[i].pitch, fifths);
        }
        // Each note of a chord repeats the full duration, but time moves on only once for the
        // whole chord.
        xml.writeTextElement("duration", number(e.duration));
        if (!e.notes.empty()) write_tie_elements(xml, "tie", e);
        xml.writeTextElement("voice", number(voice));
        // A whole-measure rest gets no note type, as its length follows the measure. A duration
        // that no single written value fits leaves the type out too; the duration element still
        // carries the length.
        if (!e.whole_measure_rest && value.valid) {
            xml.writeTextElement("type", value.type);
            for (int d = 0; d < value.dots; ++d)
                xml.writeEmptyElement("dot");
        }
        if (e.tie_from_previous || e.tie_to_next) {
            xml.writeStartElement("notations");
            write_tie_elements(xml, "tied", e);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
}

void write_part(QXmlStreamWriter& xml, const TScore& score, const TScore_Part& part) {
    xml.writeStartElement("part");
    xml.writeAttribute("id", "P" + number(part.channel));
    for (std::size_t m = 0; m < part.measures.size(); ++m) {
        xml.writeStartElement("measure");
        xml.writeAttribute("number", number(static_cast<int>(m) + 1));
        // Clef, key, time and tempo are given once and hold for the rest of the part.
        if (m == 0) {
            write_attributes(xml, score, part);
            write_tempo(xml, score.tempo);
        }
        const auto& voices = part.measures[m].voices;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            // The voices of a measure are written one after another, so before each further voice
            // the position goes back by a full measure to its start. This relies on the elements
            // of the voice before adding up to exactly measure_length; otherwise the later voices
            // would be shifted.
            if (v > 0) {
                xml.writeStartElement("backup");
                xml.writeTextElement("duration", number(score.measure_length));
                xml.writeEndElement();
            }
            for (const auto& e : voices[v].elements)
                write_element(xml, e, voices[v].number, score.fifths);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

bool is_mxl(const std::string& path) {
    // Keeps the subtraction below from wrapping around on a name shorter than the ending.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".mxl";
}

std::string container_document() {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("container");
    xml.writeStartElement("rootfiles");
    xml.writeEmptyElement("rootfile");
    // Must match the name under which write_musicxml adds the document to the zip, as readers find
    // the score through this entry.
    xml.writeAttribute("full-path", "score.musicxml");
    xml.writeAttribute("media-type", "application/vnd.recordare.musicxml+xml");
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}
} // namespace

// Builds the whole document in memory. The texts pass through the stream writer, which escapes
// characters such as "&" and "<", so title and names can be given raw.
std::string musicxml_document(const TScore& score, const std::string& title) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
                 "\"http://www.musicxml.org/dtds/partwise.dtd\">");
    xml.writeStartElement("score-partwise");
    xml.writeAttribute("version", "3.1");
    xml.writeStartElement("work");
    xml.writeTextElement("work-title", q(title));
    xml.writeEndElement();
    xml.writeStartElement("identification");
    if (!score.copyright.empty()) xml.writeTextElement("rights", q(score.copyright));
    xml.writeStartElement("encoding");
    xml.writeTextElement("software", "Velutone");
    xml.writeEndElement();
    xml.writeEndElement();
    write_part_list(xml, score);
    for (const TScore_Part& part : score.parts)
        write_part(xml, score, part);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

void write_musicxml(const std::string& path, const TScore& score, const std::string& title) {
    // The document is complete before the target file is touched, so a failure while building it
    // leaves an existing file as it was.
    const std::string document = musicxml_document(score, title);
    if (!is_mxl(path)) {
        write_file_atomically(path, document);
        return;
    }
    TZip_Writer zip;
    zip.add("META-INF/container.xml", container_document());
    zip.add("score.musicxml", document);
    write_file_atomically(path, zip.finish());
}

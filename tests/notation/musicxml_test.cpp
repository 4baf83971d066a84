/*
 * Checks the MusicXML text of a score by reading it back with Qt's XML reader rather than
 * comparing it character by character. A small event list goes through make_score and
 * musicxml_document; one test then reduces the document to a word for each note or backup, the
 * other collects the first value of chosen header items. Layout can change without failing them,
 * while XML that is not well formed fails both.
 */
#include "MusicXML_Writer.h"

#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {
// A note as the document gives it: "C#4:8" for a pitched note (with "+chord", "~" tie marks), "r:8"
// for a rest, "v2" before a note of the second voice, "<8" for a backup.
std::vector<std::string> document_notes(const std::string& document) {
    QXmlStreamReader xml(QString::fromStdString(document));
    std::vector<std::string> notes;
    std::string current;
    QString step, alter, octave, duration, voice;
    // These outlive a single pass of the loop because the children of a note arrive as separate
    // reader events. A note tied on both sides has a stop and a start element, hence two tie
    // flags.
    bool rest = false, chord = false, tie_start = false, tie_stop = false, in_backup = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.name().toString();
        if (xml.isStartElement()) {
            if (name == "note") {
                // Cleared at each note, or a child that is absent, such as alter on a natural,
                // would keep the value of the note before.
                step = alter = octave = duration = voice = QString();
                rest = chord = tie_start = tie_stop = false;
            } else if (name == "backup")
                in_backup = true;
            else if (name == "rest")
                rest = true;
            else if (name == "chord")
                chord = true;
            else if (name == "tie")
                (xml.attributes().value("type") == QString("start") ? tie_start : tie_stop) = true;
            else if (name == "step")
                step = xml.readElementText();
            else if (name == "alter")
                alter = xml.readElementText();
            else if (name == "octave")
                octave = xml.readElementText();
            else if (name == "voice")
                voice = xml.readElementText();
            else if (name == "duration") {
                // Both note and backup have a duration. A backup's word is added here, since the
                // end of a note, where the other words are built, never comes for it.
                duration = xml.readElementText();
                if (in_backup) notes.push_back("<" + duration.toStdString());
            }
        } else if (xml.isEndElement()) {
            if (name == "backup") in_backup = false;
            if (name != "note") continue;
            // Built at the end tag, when the children have been read. A tie stop with step B,
            // alter -1, octave 4 and duration 8 gives "~Bb4:8"; voice 1 gets no prefix.
            std::string text = voice == "1" ? "" : "v" + voice.toStdString() + " ";
            if (tie_stop) text += "~";
            if (rest)
                text += "r";
            else
                text += step.toStdString() +
                        (alter == "1"    ? "#"
                         : alter == "-1" ? "b"
                                         : "") +
                        octave.toStdString();
            text += ":" + duration.toStdString();
            if (chord) text += "+chord";
            if (tie_start) text += "~";
            notes.push_back(text);
        }
    }
    // A parse error also makes atEnd() true, so the loop stops there and the error shows up here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return notes;
}

TScore two_voice_score() {
    TMIDI_Container list;
    list.set_meter(3, 2);
    list.set_tempo(90);
    list.insert_channel_start(4, 73, "Flute", "Melody");
    // The cursor is reset before each insertion, so notes need not be added in order of time: the
    // one at 16 comes after one that ends at 32.
    auto add = [&list](int start, int length, int pitch) {
        list.reset_cursor();
        list.insert_after_equals(std::make_unique<TNote_On>(start, 4, pitch, 90));
        list.reset_cursor();
        list.insert_before_equals(std::make_unique<TNote_Off>(start + length, 4, pitch));
    };
    // A quarter is 8 and this 3/4 measure 24. Notes 61 and 65 form a chord, 70 runs from 8 to 32
    // and crosses the bar line, and 58 starts while 70 sounds, which needs a second voice. With -2
    // fifths, 61 is spelled D flat.
    add(0, 8, 61);
    add(0, 8, 65);
    add(8, 24, 70);
    add(16, 8, 58);
    return make_score(list, -2);
}

TEST(MusicXML_Writer, NotesChordsVoicesTiesAndSpellingAsAScoreEditorReadsThem) {
    // The chord note takes no time of its own, so voice 1 fills 8 + 16 = 24 and the backup of 24
    // returns to the start of the measure for voice 2.
    const std::vector<std::string> expected{"Db4:8",  "F4:8+chord", "Bb4:16~",
                                            "<24",    "v2 r:16",    "v2 Bb3:8", // measure 1 of 3/4
                                            "~Bb4:8", "r:16"};                  // measure 2: the tie ends
    EXPECT_EQ(document_notes(musicxml_document(two_voice_score(), "Two voices")), expected);
}

TEST(MusicXML_Writer, HeaderNamesThePartAndItsProgramMeterKeyAndTempo) {
    // The markup characters in the title must be escaped by the writer, or the reader would not
    // give the same text back.
    const std::string document = musicxml_document(two_voice_score(), "Two <voices> & more");
    QXmlStreamReader xml(QString::fromStdString(document));
    // emplace() keeps the first value found under a key, so repeats later in the document do not
    // matter.
    std::map<std::string, std::string> first;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = xml.name().toString().toStdString();
        // Tempo and part id are attributes, so they are stored under keys of their own beside the
        // element texts.
        if (name == "sound") first.emplace("tempo", xml.attributes().value("tempo").toString().toStdString());
        if (name == "part") first.emplace("part-id", xml.attributes().value("id").toString().toStdString());
        static const char* texts[] = {"work-title",   "part-name", "instrument-name", "midi-channel",
                                      "midi-program", "divisions", "fifths",          "beats",
                                      "beat-type",    "per-minute"};
        for (const char* t : texts)
            if (name == t) first.emplace(name, xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The program was given as 73 and is written as 74, because MusicXML counts programs from 1.
    // Meter index 2 becomes beat type 4. An element that is absent fails the comparison as well.
    const std::map<std::string, std::string> expected{{"work-title", "Two <voices> & more"},
                                                      {"part-name", "Melody"},
                                                      {"instrument-name", "Flute"},
                                                      {"midi-channel", "4"},
                                                      {"midi-program", "74"},
                                                      {"part-id", "P4"},
                                                      {"divisions", "8"},
                                                      {"fifths", "-2"},
                                                      {"beats", "3"},
                                                      {"beat-type", "4"},
                                                      {"per-minute", "90"},
                                                      {"tempo", "90"}};
    EXPECT_EQ(first, expected);
}
} // namespace

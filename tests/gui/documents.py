"""Documents and tracked lists for GUI tests: flat OpenDocument texts of a
chosen length, saved as editors save, and a data folder seeded with them."""

import json
import os
import time
import urllib.parse

VOCABULARY = ("the lantern swung over quiet water while Mara counted boats "
              "and listened for oars beyond the harbour wall").split()


def words(count, offset=0):
    return [VOCABULARY[(offset + i) % len(VOCABULARY)] for i in range(count)]


def flat_document(total_words):
    """A flat OpenDocument text of paragraphs of at most 100 plain words."""
    paragraphs, done = [], 0
    while done < total_words:
        n = min(100, total_words - done)
        paragraphs.append(" ".join(words(n, done)) + ".")
        done += n
    return flat_document_of(paragraphs)


def flat_document_of(paragraphs):
    """A flat OpenDocument text of the given paragraphs (plain text, no markup)."""
    body = "\n".join("    <text:p>" + p.replace("&", "&amp;").replace("<", "&lt;") + "</text:p>" for p in paragraphs)
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
            "    xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
            "    office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
            "  <office:body><office:text>\n" + body + "\n  </office:text></office:body>\n"
            "</office:document>\n")


def _escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;")


# A short story for the checks: chapters as Heading 1, "* * *" scene breaks,
# named people talking with tags, places, a few invented words, two notes
# to self in [[ ]] and one annotation by a named author. Closed em dashes
# throughout but one spaced hyphen between words; "colour" three times and "color" once; Teodora's
# name written once as "Teodra".
STORY = [
    ("h", "Chapter One"),
    ("p", "Teodora walked down to Harrowgate quay before the rain. The boats knocked against the wall\u2014"
          "slowly, then faster\u2014and the gulls wheeled over the water."),
    ("p", "\u201cYou are late again,\u201d Brannock said from the door of the chandlery."),
    ("p", "\u201cThe tide was wrong,\u201d Teodora said. She set down the glimmerstone lamp and shook the rain "
          "from her coat. Its colour was the grey of old slate."),
    ("p", "Brannock laughed and handed her the ledger. [[check the ledger dates]] Teodora counted the crates "
          "twice and wrote the colour of each seal beside its number."),
    ("p", "* * *"),
    ("p", "By evening the harbour lights were lit. Teodora sat with Brannock by the stove - neither spoke "
          "for a long while\u2014and outside the wind rose."),
    ("h", "Chapter Two"),
    ("p", "\u201cWhere did the skiff go?\u201d Brannock asked. He watched Teodora over the rim of his cup."),
    ("p", "\u201cNorth, past the breakwater,\u201d Teodra said. \u201cThe marrowfin run there in spring.\u201d"),
    ("p", "They walked along the quay together. [[name the skiff]] The color of the sky changed from pewter to rose, and the "
          "colour of the water followed it."),
    ("a", "Teodora mended the nets while Brannock read the tide tables aloud.", "Is Brannock older than her?"),
]

# Two more chapters of the same story for the book's shape: a light one and a
# dark one, each with enough words of feeling for its mood to be read.
STORY_GOES_ON = [
    ("h", "Chapter Three"),
    ("p", 'The spring fair came to Harrowgate and the whole quay was happy. Teodora laughed with her friends in'
          ' the warm, bright morning, glad of the sweet air and the kind faces. Brannock smiled and bought her '
          'a ribbon, and she thanked him with real delight. Children cheered the boats, and the music was '
          'wonderful. "I love this day," Teodora said, and her joy was plain to see. Even the old harbourmaster'
          ' smiled, kind and glad, and told beautiful stories of the summers of his youth. There was hope in '
          'every voice, and love, and laughter, and the warm sun stayed bright until evening. They walked home '
          'happy, friends again, and the sweet smell of bread followed them.'),
    ("h", "Chapter Four"),
    ("p", 'Then the storm came, and with it grief. A fishing boat was lost beyond the breakwater, and two men '
          'drowned. Teodora cried at the grave, alone in her pain and afraid of the terrible sea. Brannock '
          'hated the water now; his heart was broken and bitter. Fear hung over the quay like a shroud. Mothers'
          ' screamed for sons who were lost, and despair settled on every house. "It hurt them all," the priest'
          ' said at the death mass, and his voice broke with sorrow. The ruined nets lay on the stones. Nobody '
          'laughed. Teodora was afraid to sleep, afraid of the terrible dreams of death and the cold grave, and'
          ' the grief did not pass.'),
]


def story_document(entries=STORY):
    """A flat OpenDocument text of the story above: headings, paragraphs and one annotation."""
    parts = []
    for entry in entries:
        if entry[0] == "h":
            parts.append('    <text:h text:outline-level="1">' + _escaped(entry[1]) + "</text:h>")
        elif entry[0] == "p":
            parts.append("    <text:p>" + _escaped(entry[1]) + "</text:p>")
        else:
            # A comment made where the paragraph starts, as a click there and Insert Comment leaves it.
            parts.append("    <text:p><office:annotation><dc:creator>Writer</dc:creator>"
                         "<text:p>" + _escaped(entry[2]) + "</text:p></office:annotation>" + _escaped(entry[1]) + "</text:p>")
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
            "    xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
            "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
            "    office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
            "  <office:body><office:text>\n" + "\n".join(parts) + "\n  </office:text></office:body>\n"
            "</office:document>\n")


def chaptered_document(chapters=("Chapter One", "Chapter Two", "Chapter Three"), breaks_in=(0, 2), words_each=120):
    """A flat OpenDocument text of chapters under Heading 1, each of plain
    paragraphs, with a "***" line halfway through the chapters numbered in `breaks_in`."""
    parts, done = [], 0
    for i, title in enumerate(chapters):
        parts.append('    <text:h text:outline-level="1">' + _escaped(title) + "</text:h>")
        halves = [words_each // 2, words_each - words_each // 2]
        for k, n in enumerate(halves):
            if k == 1 and i in breaks_in:
                parts.append("    <text:p>***</text:p>")
            parts.append("    <text:p>" + " ".join(words(n, done)) + ".</text:p>")
            done += n
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
            "    xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
            "    office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
            "  <office:body><office:text>\n" + "\n".join(parts) + "\n  </office:text></office:body>\n"
            "</office:document>\n")


def save_by_rename(path, text):
    """Saves as editors do: a new file written beside the old one, moved over it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + ".saving"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(text)
    os.rename(temp, path)


def seed_tracked(session, paths, active=None):
    """A data folder past its first start that tracks `paths` (the first shown, unless `active`)."""
    os.makedirs(session.data_folder, exist_ok=True)
    open(session.data_file("welcomed"), "w").close()
    with open(session.data_file("project.json"), "w") as f:
        json.dump({"active": active or (paths[0] if paths else None), "documents": list(paths),
                   "known": list(paths), "seeded": True}, f)


def track_from_yesterday(session, name, total_words):
    """One flat document of `total_words` words under the session's root,
    last written yesterday (so today starts from its count, not from 0),
    tracked and shown; answers its path."""
    return track_text_from_yesterday(session, name, flat_document(total_words))


def track_text_from_yesterday(session, name, text):
    """The same for a document whose text is given."""
    path = os.path.join(session.root, "docs", name)
    save_by_rename(path, text)
    yesterday = time.time() - 86400
    os.utime(path, (yesterday, yesterday))
    seed_tracked(session, [path])
    return path


def seed_chapters(session, path, chapters):
    """The tracked document's record as Bird's Eye's heading scan leaves it:
    one chapter marker per (label, words up to its end), the last running to
    the end; the tour already seen, so it does not hold the panel."""
    markers = [{"id": f"mk{i + 1}", "type": "chapter", "label": label, "wordCount": end, "source": "heading",
                "date": "2024-05-01"} for i, (label, end) in enumerate(chapters)]
    markers[-1]["toEnd"] = True
    key = "tabState_url:https://documents.quillbrook.invalid/odt/" + urllib.parse.quote(path, safe="")
    with open(session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
        json.dump({key: {"history": {}, "chapterMarkers": markers}, "walkthroughSeen": True}, f)


def only_record(session):
    """The one tracked document's stored record, or None before the panel wrote it."""
    try:
        area = json.loads(session.data_text("ext-local.json") or "{}")
    except json.JSONDecodeError:
        return None
    records = [v for k, v in area.items() if k.startswith("tabState_url:")]
    return records[0] if len(records) == 1 else None

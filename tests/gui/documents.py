"""Documents and tracked lists for GUI tests: flat OpenDocument texts of a
chosen length, saved as editors save, and a data folder seeded with them."""

import json
import os
import time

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


def only_record(session):
    """The one tracked document's stored record, or None before the panel wrote it."""
    try:
        area = json.loads(session.data_text("ext-local.json") or "{}")
    except json.JSONDecodeError:
        return None
    records = [v for k, v in area.items() if k.startswith("tabState_url:")]
    return records[0] if len(records) == 1 else None

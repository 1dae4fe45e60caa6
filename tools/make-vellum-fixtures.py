#!/usr/bin/env python3
"""Builds the Vellum reader's fixture books under tests/fixtures/vellum/.

Each book is a binary property list holding a keyed archive (objects that point to one
another by UID), written with plistlib. The sample book is written both as a zip file
(zip/Sample.vellum) and as a package folder (folder/Sample.vellum/); the small books that
test numbering and malformed graphs are written as bare content files.
"""
import pathlib
import plistlib
import zipfile

OUT = pathlib.Path(__file__).resolve().parent.parent / 'tests' / 'fixtures' / 'vellum'
ATTACHMENT = '\ufffc'
PARAGRAPH = '\u2029'


class Archive:
    """A keyed archive under construction: every object lives in one list."""

    def __init__(self):
        self.objects = ['$null']
        self.classes = {}

    def add(self, value):
        self.objects.append(value)
        return plistlib.UID(len(self.objects) - 1)

    def cls(self, name):
        if name not in self.classes:
            self.classes[name] = self.add({'$classname': name, '$classes': [name, 'NSObject']})
        return self.classes[name]

    def array(self, items):
        return self.add({'$class': self.cls('NSArray'), 'NS.objects': list(items)})

    def dictionary(self, pairs):
        return self.add({
            '$class': self.cls('NSDictionary'),
            'NS.keys': [self.add(key) for key, _ in pairs],
            'NS.objects': [value for _, value in pairs],
        })

    def attachment(self, cell_class):
        cell = self.add({'$class': self.cls(cell_class)})
        return self.add({'$class': self.cls('NSTextAttachment'), 'NSCell': cell})

    def styles(self):
        """The three styles the sample uses: plain text, a scene break and a picture."""
        font = self.add({'$class': self.cls('NSFont'), 'NSName': self.add('Palatino')})
        plain = self.dictionary([('NSFont', font)])
        scene_break = self.dictionary([('NSAttachment', self.attachment('OGOrnamentalBreakAttachmentCell'))])
        picture = self.dictionary([('NSAttachment', self.attachment('NSTextAttachmentCell'))])
        return [plain, scene_break, picture]

    def text(self, segments=None, plain=None, styles=None, runs=True, info_as_object=False, string_form='plain'):
        """An attributed string from (text, style index) segments, with its style runs."""
        if plain is not None:
            segments = [(plain, 0)]
        whole = ''.join(text for text, _ in segments)
        if string_form == 'mutable':
            string = self.add({'$class': self.cls('NSMutableString'), 'NS.string': whole})
        elif string_form == 'bytes':
            string = self.add({'$class': self.cls('NSMutableString'), 'NS.bytes': whole.encode('utf-8')})
        else:
            string = self.add(whole)
        value = {'$class': self.cls('NSAttributedString'), 'NSString': string}
        if styles is not None:
            value['NSAttributes'] = styles
        if styles is not None and runs:
            info = bytearray()
            for text, style in segments:
                info += varint(len(text.encode('utf-16-le')) // 2) + varint(style)
            data = bytes(info)
            if info_as_object:
                value['NSAttributeInfo'] = self.add({'$class': self.cls('NSMutableData'), 'NS.data': data})
            else:
                value['NSAttributeInfo'] = self.add(data)
        return self.add(value)

    def element(self, type_name, title='', text=None, children=(), **flags):
        value = {
            '$class': self.cls('OGTypedTextElement'),
            'typeName': self.add(type_name),
            'title': self.add(title),
            'includeInEBook': flags.pop('ebook', True),
            'includeInPrint': flags.pop('print', True),
            'numbered': flags.pop('numbered', True),
            'children': self.array(children),
        }
        if text is not None:
            value['text'] = text
        assert not flags, flags
        return self.add(value)

    def book(self, root_children, **settings):
        root = self.add({'$class': self.cls('OGElementContainer'), 'children': self.array(root_children)})
        book = {'$class': self.cls('OGBook'), 'rootElementContainer': root}
        book.update(settings)
        return self.finish(self.add(book))

    def finish(self, book):
        return plistlib.dumps({
            '$archiver': 'NSKeyedArchiver',
            '$version': 100000,
            '$top': {'book': book},
            '$objects': self.objects,
        }, fmt=plistlib.FMT_BINARY, sort_keys=False)


def varint(number):
    out = bytearray()
    while True:
        low = number & 0x7F
        number >>= 7
        if number:
            out.append(low | 0x80)
        else:
            out.append(low)
            return bytes(out)


def sample_book():
    a = Archive()
    plain, scene_break, picture = a.styles()
    style_list = a.array([plain, scene_break, picture])
    opening = a.text([
        ('First line here.' + PARAGRAPH, 0), (ATTACHMENT, 1),
        (PARAGRAPH + 'Second scene starts.' + PARAGRAPH + ' ', 0), (ATTACHMENT, 1),
        (PARAGRAPH + 'Image ', 0), (ATTACHMENT, 2), (' after.', 0),
    ], styles=style_list)
    part_one = a.element('part', children=[
        a.element('chapter', text=opening),
        a.element('chapter', 'The Storm', text=a.text(plain='Storm text here.')),
        # A single style, not a list, and no style runs: the break covers the whole text.
        a.element('chapter', 'Interlude', numbered=False,
                  text=a.text(plain='Quiet words.' + PARAGRAPH + ATTACHMENT, styles=scene_break, runs=False)),
        a.element('chapter', text=a.text(plain='No number here.'), numbered=False),
        a.element('chapter', text=a.text(plain='Hidden chapter words.'), ebook=False, print=False),
        a.element('chapter', text=a.text(plain='Ebook only words.'), print=False),
    ])
    second_part_text = a.text([
        ('Second part words.' + PARAGRAPH, 0), (ATTACHMENT, 1), (PARAGRAPH + 'More words after.', 0),
    ], styles=style_list, info_as_object=True, string_form='mutable')
    part_two = a.element('part', '  ', children=[
        a.element('chapter', text=second_part_text),
        a.element('chapter'),
    ])
    volume = a.element('volume', 'Book Two', children=[
        a.element('part', 'Act Three', children=[
            a.element('chapter', text=a.text(plain='Volume words here.', string_form='bytes')),
        ]),
    ])
    # One style that is not a list and no style runs: the picture covers the whole text.
    epilogue_text = a.text(plain=ATTACHMENT + PARAGRAPH + 'The end came.', styles=picture, runs=False)
    children = [
        a.add({'$class': a.cls('OGTitlePageElement'), 'includeInEBook': True, 'includeInPrint': True}),
        a.element('dedication', 'For Mum', text=a.text(plain='To my mother always.')),
        a.element('prologue', text=a.text(plain='It began at sea.' + PARAGRAPH)),
        part_one,
        part_two,
        volume,
        a.element('epilogue', text=epilogue_text),
        a.element('aboutAuthor', 'About', text=a.text(plain='The author lives by the sea.')),
        a.element('none', text=a.text(plain='Loose words.')),
    ]
    return a.book(children, initialChapterNumber=5, resetNumberingPerPart=True)


def plain_numbering_book():
    """No reset per part and a start number of 0, which means 1."""
    a = Archive()
    return a.book([
        a.element('part', children=[a.element('chapter', text=a.text(plain='One.'))]),
        a.element('part', children=[a.element('chapter', text=a.text(plain='Two.'))]),
    ], initialChapterNumber=0, resetNumberingPerPart=False)


def cycle_book():
    """A chapter whose children hold the part it sits in."""
    a = Archive()
    part_children = a.add({'$class': a.cls('NSArray'), 'NS.objects': []})
    part = a.add({
        '$class': a.cls('OGTypedTextElement'), 'typeName': a.add('part'), 'title': a.add(''),
        'children': part_children,
    })
    chapter = a.element('chapter', text=a.text(plain='Round and round.'), children=[part])
    a.objects[part_children.data]['NS.objects'].append(chapter)
    return a.book([part])


def shared_book(levels=40):
    """Each part lists the next one twice: walking it as a tree would take 2**levels steps."""
    a = Archive()
    below = a.element('chapter', text=a.text(plain='Deep words.'))
    for _ in range(levels):
        below = a.element('part', children=[below, below])
    return a.book([below])


def write_zip(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        entry = zipfile.ZipInfo('content.vellumcontent', date_time=(2024, 1, 1, 0, 0, 0))
        entry.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(entry, content)


def main():
    sample = sample_book()
    write_zip(OUT / 'zip' / 'Sample.vellum', sample)
    folder = OUT / 'folder' / 'Sample.vellum'
    folder.mkdir(parents=True, exist_ok=True)
    (folder / 'content.vellumcontent').write_bytes(sample)
    (OUT / 'plain-numbering.vellumcontent').write_bytes(plain_numbering_book())
    (OUT / 'cycle.vellumcontent').write_bytes(cycle_book())
    (OUT / 'shared.vellumcontent').write_bytes(shared_book())


if __name__ == '__main__':
    main()

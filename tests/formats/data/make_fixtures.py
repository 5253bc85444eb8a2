#!/usr/bin/python3
"""Makes the document fixtures of the format reader tests.

Run from this folder with Debian's python3-docx and python3-odf installed:
    /usr/bin/python3 make_fixtures.py
The .docx files come from python-docx (its default template is Word's), the .odt files
from odfpy; where neither library can write a part (tracked changes, comments, a
document type declaration, a lying zip), the generated XML is edited afterwards, as
said beside each one. The output is committed; the tests only read it.
"""
import io
import os
import subprocess
import tempfile
import re
import struct
import zipfile
import zlib

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.shared import Pt, RGBColor
from odf import text as odftext
from odf.draw import Frame, Image
from odf.office import Annotation
from odf.opendocument import OpenDocumentText
from odf.style import (ListLevelProperties, MasterPage, Header, Footer, PageLayout,
                       ParagraphProperties, Style, TextProperties)
from odf.table import Table, TableCell, TableColumn, TableRow
from odf.text import (H, LineBreak, List, ListItem, ListLevelStyleBullet,
                      ListLevelStyleNumber, ListStyle, P, S, Span, Tab)

def png_pixel():
    """A 1x1 PNG, for the image that must be left out."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', 1, 1, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(b'\x00\xff\x00\x00\xff')) + chunk(b'IEND', b''))


PNG = png_pixel()


def rewrite_zip(path, edit):
    """Rewrites the archive, passing each entry's bytes through edit(name, data)."""
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as target:
        for info, data in entries:
            data = edit(info.filename, data)
            compress = zipfile.ZIP_STORED if info.filename == 'mimetype' else zipfile.ZIP_DEFLATED
            target.writestr(info.filename, data, compress_type=compress)


def add_billion_laughs(path, member, root):
    """Puts an entity that grows to a billion "lol"s in place of the text "Harmless text."
    in the archive's entry `member`, declared in a document type for its element `root`."""
    entities = '<!ENTITY lol "lol">' + ''.join(
        '<!ENTITY lol%d "%s">' % (i, ('&lol%s;' % ('' if i == 1 else i - 1)) * 10) for i in range(1, 10))

    def laughs(name, data):
        if name != member:
            return data
        xml = data.decode('utf-8')
        head, rest = xml.split('?>', 1)
        rest = rest.replace('Harmless text.', '&lol9;')
        return (head + '?><!DOCTYPE ' + root + ' [' + entities + ']>' + rest).encode('utf-8')

    rewrite_zip(path, laughs)


def docx_formatting():
    d = docx.Document()
    d.styles['Normal'].font.size = Pt(12)
    d.add_paragraph('Plain body text.')
    p = d.add_paragraph()
    p.add_run('bold').bold = True
    p.add_run(' ')
    p.add_run('italic').italic = True
    p.add_run(' ')
    p.add_run('under').underline = True
    p.add_run(' ')
    p.add_run('struck').font.strike = True
    p.add_run(' ')
    red = p.add_run('red')
    red.font.color.rgb = RGBColor(0xFF, 0x00, 0x00)
    p.add_run(' ')
    black = p.add_run('black')
    black.font.color.rgb = RGBColor(0, 0, 0)
    p = d.add_paragraph()
    p.add_run('large').font.size = Pt(24)
    p.add_run(' ')
    p.add_run('small').font.size = Pt(9)
    d.add_paragraph('Centred').alignment = WD_ALIGN_PARAGRAPH.CENTER
    d.add_paragraph('Right').alignment = WD_ALIGN_PARAGRAPH.RIGHT
    d.add_paragraph('Justified').alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
    p = d.add_paragraph()
    r = p.add_run('before tab')
    r.add_tab()
    r.add_text('after tab')
    p = d.add_paragraph()
    r = p.add_run('first line')
    r.add_break()
    r.add_text('second line')
    d.add_heading('A heading', level=1)
    d.save('formatting.docx')


def docx_lists():
    d = docx.Document()
    d.add_paragraph('Bullet one', style='List Bullet')
    d.add_paragraph('Bullet two', style='List Bullet')
    d.add_paragraph('Inner bullet', style='List Bullet 2')
    d.add_paragraph('Number one', style='List Number')
    inner = d.add_paragraph('Inner number', style='List Number')
    inner._p.get_or_add_pPr().get_or_add_numPr().get_or_add_ilvl().val = 1
    d.add_paragraph('Number two', style='List Number')
    d.save('lists.docx')


def docx_table():
    d = docx.Document()
    d.add_paragraph('Before the table')
    t = d.add_table(rows=2, cols=3)
    for r, row in enumerate(t.rows):
        for c, cell in enumerate(row.cells):
            cell.text = 'r%dc%d' % (r + 1, c + 1)
    t.rows[1].cells[2].paragraphs[0].runs[0].bold = True
    d.add_paragraph('After the table')
    d.save('table.docx')


def docx_left_out():
    """Header, footer, an image, and (edited in) a tracked insertion and deletion, a
    comment and a footnote reference."""
    d = docx.Document()
    d.sections[0].header.paragraphs[0].text = 'HEADER TEXT'
    d.sections[0].footer.paragraphs[0].text = 'FOOTER TEXT'
    d.add_paragraph('Kept INSMARK and DELMARK and COMMENTMARK.')
    d.add_picture(io.BytesIO(PNG))
    d.add_paragraph('After the picture.')
    d.save('leftout.docx')

    w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'

    def edit(name, data):
        if name != 'word/document.xml':
            return data
        xml = data.decode('utf-8')
        xml = xml.replace(
            'INSMARK',
            '</w:t></w:r><w:ins w:id="1" w:author="a" w:date="2024-01-01T00:00:00Z"><w:r>'
            '<w:t>inserted</w:t></w:r></w:ins><w:r><w:t xml:space="preserve">')
        xml = xml.replace(
            'DELMARK',
            '</w:t></w:r><w:del w:id="2" w:author="a" w:date="2024-01-01T00:00:00Z"><w:r>'
            '<w:delText>deleted</w:delText></w:r></w:del><w:r><w:t xml:space="preserve">')
        xml = xml.replace(
            'COMMENTMARK',
            '</w:t></w:r><w:commentRangeStart w:id="3"/><w:r><w:t>commented</w:t></w:r>'
            '<w:commentRangeEnd w:id="3"/><w:r><w:commentReference w:id="3"/></w:r>'
            '<w:r><w:footnoteReference w:id="1"/></w:r><w:r><w:t xml:space="preserve">')
        return xml.encode('utf-8')

    rewrite_zip('leftout.docx', edit)


def docx_hostile():
    plain = docx.Document()
    plain.add_paragraph('Harmless text.')
    plain.save('billion-laughs.docx')
    add_billion_laughs('billion-laughs.docx', 'word/document.xml', 'w:document')

    # A zip bomb: 200 MB of spaces inside a file of a few hundred kilobytes (the declared
    # size gives it away).
    with zipfile.ZipFile('zip-bomb.docx', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('[Content_Types].xml', '<Types/>')
        z.writestr('word/document.xml', b' ' * (200 * 1024 * 1024))

    # A bomb that lies: its directory says the document is 100 bytes, while its data
    # inflates to 20 MB.
    body = b'<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">' \
        + b' ' * (20 * 1024 * 1024) + b'</w:document>'
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('word/document.xml', body)
    data = bytearray(buffer.getvalue())
    for signature, offset in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
        for match in re.finditer(re.escape(signature), bytes(data)):
            struct.pack_into('<I', data, match.start() + offset, 100)
    open('lying-bomb.docx', 'wb').write(bytes(data))

    # Password-protected: formatting.docx's entries encrypted with zip's own cipher (by
    # Info-ZIP's zip -P). Word's own protection wraps the package in an OLE container
    # instead; its first bytes are in ole-encrypted.docx.
    with tempfile.TemporaryDirectory() as folder:
        zipfile.ZipFile('formatting.docx').extractall(folder)
        target = os.path.abspath('encrypted.docx')
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(['zip', '-q', '-r', '-P', 'secret', target, '.'], cwd=folder, check=True)
    open('ole-encrypted.docx', 'wb').write(bytes.fromhex('d0cf11e0a1b11ae1') + bytes(504))

    # Not a document: half of a real one.
    whole = open('formatting.docx', 'rb').read()
    open('truncated.docx', 'wb').write(whole[:len(whole) // 2])


def odt_styles(doc):
    def text_style(name, **props):
        s = Style(name=name, family='text')
        s.addElement(TextProperties(**props))
        doc.automaticstyles.addElement(s)
        return s

    def para_style(name, **props):
        s = Style(name=name, family='paragraph')
        s.addElement(ParagraphProperties(**props))
        doc.automaticstyles.addElement(s)
        return s

    body = Style(name='Standard', family='paragraph')
    body.addElement(TextProperties(fontsize='12pt'))
    doc.styles.addElement(body)
    return text_style, para_style


def odt_formatting():
    doc = OpenDocumentText()
    text_style, para_style = odt_styles(doc)
    bold = text_style('T1', fontweight='bold')
    italic = text_style('T2', fontstyle='italic')
    under = text_style('T3', textunderlinestyle='solid', textunderlinewidth='auto', textunderlinecolor='font-color')
    struck = text_style('T4', textlinethroughstyle='solid')
    red = text_style('T5', color='#ff0000')
    large = text_style('T6', fontsize='24pt')
    small = text_style('T7', fontsize='75%')
    centre = para_style('P1', textalign='center')
    right = para_style('P2', textalign='end')
    justify = para_style('P3', textalign='justify')

    doc.text.addElement(P(stylename='Standard', text='Plain body text.'))
    p = P(stylename='Standard')
    for style, words in ((bold, 'bold'), (None, ' '), (italic, 'italic'), (None, ' '), (under, 'under'),
                         (None, ' '), (struck, 'struck'), (None, ' '), (red, 'red')):
        p.addElement(Span(stylename=style, text=words) if style else S())
    doc.text.addElement(p)
    p = P(stylename='Standard')
    p.addElement(Span(stylename=large, text='large'))
    p.addElement(S())
    p.addElement(Span(stylename=small, text='small'))
    doc.text.addElement(p)
    doc.text.addElement(P(stylename=centre, text='Centred'))
    doc.text.addElement(P(stylename=right, text='Right'))
    doc.text.addElement(P(stylename=justify, text='Justified'))
    p = P(stylename='Standard', text='before tab')
    p.addElement(Tab())
    p.addText('after tab')
    doc.text.addElement(p)
    p = P(stylename='Standard', text='first line')
    p.addElement(LineBreak())
    p.addText('second line')
    doc.text.addElement(p)
    p = P(stylename='Standard', text='two')
    p.addElement(S(c=3))
    p.addText('spaces   collapse')
    doc.text.addElement(p)
    doc.save('formatting.odt')


def odt_lists():
    doc = OpenDocumentText()
    bullets = ListStyle(name='L1')
    for level in (1, 2):
        b = ListLevelStyleBullet(level=level, bulletchar='\u2022' if level == 1 else '\u25e6')
        b.addElement(ListLevelProperties())
        bullets.addElement(b)
    numbers = ListStyle(name='L2')
    n = ListLevelStyleNumber(level=1, numformat='1', numsuffix='.')
    n.addElement(ListLevelProperties())
    numbers.addElement(n)
    doc.automaticstyles.addElement(bullets)
    doc.automaticstyles.addElement(numbers)

    outer = List(stylename=bullets)
    for words in ('Bullet one', 'Bullet two'):
        item = ListItem()
        item.addElement(P(text=words))
        outer.addElement(item)
    inner = List()
    item = ListItem()
    item.addElement(P(text='Inner bullet'))
    inner.addElement(item)
    outer.childNodes[-1].addElement(inner)
    doc.text.addElement(outer)
    numbered = List(stylename=numbers)
    for words in ('Number one', 'Number two'):
        item = ListItem()
        item.addElement(P(text=words))
        numbered.addElement(item)
    doc.text.addElement(numbered)
    doc.save('lists.odt')


def odt_table():
    doc = OpenDocumentText()
    text_style, _ = odt_styles(doc)
    bold = text_style('T1', fontweight='bold')
    doc.text.addElement(P(text='Before the table'))
    t = Table(name='T')
    t.addElement(TableColumn(numbercolumnsrepeated=3))
    for r in range(2):
        row = TableRow()
        for c in range(3):
            cell = TableCell()
            p = P()
            words = 'r%dc%d' % (r + 1, c + 1)
            p.addElement(Span(stylename=bold, text=words) if (r, c) == (1, 2) else Span(text=words))
            cell.addElement(p)
            row.addElement(cell)
        t.addElement(row)
    doc.text.addElement(t)
    doc.text.addElement(P(text='After the table'))
    doc.save('table.odt')


def odt_left_out():
    """Header, footer, an image frame, an annotation and a footnote; the tracked changes
    are edited into content.xml (odfpy has no elements for their regions' use)."""
    doc = OpenDocumentText()
    layout = PageLayout(name='pm1')
    doc.automaticstyles.addElement(layout)
    master = MasterPage(name='Standard', pagelayoutname=layout)
    header = Header()
    header.addElement(P(text='HEADER TEXT'))
    footer = Footer()
    footer.addElement(P(text='FOOTER TEXT'))
    master.addElement(header)
    master.addElement(footer)
    doc.masterstyles.addElement(master)

    p = P(text='Kept INSMARK and DELMARK and ')
    note = Annotation()
    note.addElement(P(text='COMMENT TEXT'))
    p.addElement(note)
    p.addText('commented.')
    doc.text.addElement(p)
    picture = doc.addPicture('pixel.png', 'image/png', PNG)
    frame = Frame(width='1cm', height='1cm', anchortype='paragraph')
    frame.addElement(Image(href=picture))
    p = P()
    p.addElement(frame)
    p.addText('After the picture.')
    doc.text.addElement(p)
    doc.save('leftout.odt')

    def edit(name, data):
        if name != 'content.xml':
            return data
        xml = data.decode('utf-8')
        regions = ('<text:tracked-changes>'
                   '<text:changed-region text:id="ct1"><text:insertion><office:change-info>'
                   '<dc:creator>a</dc:creator><dc:date>2024-01-01T00:00:00</dc:date></office:change-info>'
                   '</text:insertion></text:changed-region>'
                   '<text:changed-region text:id="ct2"><text:deletion><office:change-info>'
                   '<dc:creator>a</dc:creator><dc:date>2024-01-01T00:00:00</dc:date></office:change-info>'
                   '<text:p>deleted</text:p></text:deletion></text:changed-region>'
                   '</text:tracked-changes>')
        xml = xml.replace('<office:text>', '<office:text>' + regions, 1)
        xml = xml.replace('INSMARK', '<text:change-start text:change-id="ct1"/>inserted'
                                     '<text:change-end text:change-id="ct1"/>')
        xml = xml.replace('DELMARK', '<text:change text:change-id="ct2"/>')
        if 'xmlns:dc=' not in xml:
            xml = xml.replace('<office:document-content ',
                              '<office:document-content xmlns:dc="http://purl.org/dc/elements/1.1/" ', 1)
        return xml.encode('utf-8')

    rewrite_zip('leftout.odt', edit)


def odt_hostile():
    doc = OpenDocumentText()
    doc.text.addElement(P(text='Harmless text.'))
    doc.save('billion-laughs.odt')
    add_billion_laughs('billion-laughs.odt', 'content.xml', 'office:document-content')

    def encrypted(name, data):
        if name != 'META-INF/manifest.xml':
            return data
        return data.replace(b'manifest:full-path="content.xml"',
                            b'manifest:full-path="content.xml"><manifest:encryption-data '
                            b'manifest:checksum-type="SHA1/1K" manifest:checksum="AAAA"/></manifest:file-entry'
                            b'><manifest:file-entry manifest:media-type="" manifest:full-path="x"', 1)

    doc.save('encrypted.odt')
    rewrite_zip('encrypted.odt', encrypted)

    with zipfile.ZipFile('zip-bomb.odt', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('mimetype', 'application/vnd.oasis.opendocument.text', compress_type=zipfile.ZIP_STORED)
        z.writestr('content.xml', b' ' * (200 * 1024 * 1024))


def rtf_fixtures():
    """RTF is written out here by hand, in the form Word and WordPad write it (font and
    colour tables, \\listtext labels, \\cell and \\row tables, starred destinations)."""
    head = (r'{\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fnil\fcharset0 Calibri;}'
            r'{\f1\fnil\fcharset2 Symbol;}}' '\r\n'
            r'{\colortbl ;\red255\green0\blue0;\red0\green0\blue0;}' '\r\n'
            r'{\*\generator Riched20 10.0.19041}\viewkind4\uc1' '\r\n')
    formatting = head + (
        r'\pard\sa200\sl276\slmult1\f0\fs24\lang9 Plain body text.\par' '\r\n'
        r'\b bold\b0  \i italic\i0  \ul under\ulnone  \strike struck\strike0  \cf1 red\cf0  \cf2 black\cf0\par' '\r\n'
        r'\fs48 large\fs24  \fs18 small\fs24\par' '\r\n'
        r'\pard\qc Centred\par' '\r\n'
        r'\pard\qr Right\par' '\r\n'
        r'\pard\qj Justified\par' '\r\n'
        r'\pard before tab\tab after tab\par' '\r\n'
        r'first line\line second line\par' '\r\n'
        r'caf\'e9 \u8212? \ldblquote q\rdblquote\par' '\r\n'
        r'}' '\r\n')
    open('formatting.rtf', 'w', newline='').write(formatting)
    lists_tables = head + (
        r'{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}}\listid1}}' '\r\n'
        r'\pard{\listtext\f1\'b7\tab}\ls1 Bullet one\par' '\r\n'
        r'{\listtext 1.\tab}Number one\par' '\r\n'
        r'\pard\trowd\cellx2000\cellx4000\cellx6000 \intbl r1c1\cell r1c2\cell r1c3\cell\row' '\r\n'
        r'\trowd\cellx2000\cellx4000\cellx6000 \intbl r2c1\cell r2c2\cell\b r2c3\b0\cell\row' '\r\n'
        r'\pard After the table\par' '\r\n'
        r'}' '\r\n')
    open('lists.rtf', 'w', newline='').write(lists_tables)
    left_out = head + (
        r'{\header\pard HEADER TEXT\par}{\footer\pard FOOTER TEXT\par}' '\r\n'
        r'\pard Kept {\revised inserted} and {\deleted deleted}and {\v hidden}'
        r'{\*\atnid a}{\*\annotation{\*\atnauthor a} COMMENT TEXT}commented'
        r'{\footnote\pard FOOTNOTE TEXT}.\par' '\r\n'
        r'{\field{\*\fldinst{ HYPERLINK "http://127.0.0.1/" }}{\fldrslt{link text}}}\par' '\r\n'
        r'{\pict\pngblip\picw1\pich1 89504e470d0a1a0a}After the picture.\par' '\r\n'
        r'}' '\r\n')
    open('leftout.rtf', 'w', newline='').write(left_out)
    open('unbalanced.rtf', 'w', newline='').write(head + r'\pard {\b never closed\par' '\r\n')
    open('deep.rtf', 'w', newline='').write(r'{\rtf1 ' + '{' * 5000 + 'x' + '}' * 5000 + '}')


docx_formatting()
docx_lists()
docx_table()
docx_left_out()
docx_hostile()
odt_formatting()
odt_lists()
odt_table()
odt_left_out()
odt_hostile()
rtf_fixtures()

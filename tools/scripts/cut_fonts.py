#!/usr/bin/env python3
"""Cuts the game's fonts down to the glyphs its texts use, from Debian's DejaVu fonts
(fonts-dejavu-core) into assets/Fonts/, with pyftsubset (Debian's fonttools).

The glyph set is printable ASCII plus every other character of the string values in the
JSON files under assets/ and of the string literals in src/, engine/ and apps/, as far
as the full font has it. Rerun it after adding a text with a new character (the font
test names the missing ones).

    python3 tools/scripts/cut_fonts.py
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path('/usr/share/fonts/truetype/dejavu')
FONTS = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for key, item in value.items():
            out.update(key)
            json_strings(item, out)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)


def literal_text(body):
    r"""A C++ literal's characters, with \uXXXX and \UXXXXXXXX read as the character."""
    body = re.sub(r'\\u([0-9a-fA-F]{4})', lambda m: chr(int(m.group(1), 16)), body)
    return re.sub(r'\\U([0-9a-fA-F]{8})', lambda m: chr(int(m.group(1), 16)), body)


def text_characters():
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for path in sorted((ROOT / 'assets').rglob('*.json')):
        json_strings(json.loads(path.read_text(encoding='utf-8')), chars)
    for folder in ('src', 'engine', 'apps'):
        for path in sorted((ROOT / folder).rglob('*')):
            if path.suffix in ('.cpp', '.h'):
                for match in LITERAL.finditer(path.read_text(encoding='utf-8')):
                    chars.update(literal_text(match.group(1)))
    return {c for c in chars if c.isprintable() or c == ' '}


def main():
    chars = text_characters()
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.txt') as text:
        text.write(''.join(sorted(chars)))
        text.flush()
        for name in FONTS:
            source = SOURCE / name
            if not source.is_file():
                sys.exit(f'cut_fonts: {source} is missing (apt-get install fonts-dejavu-core)')
            target = ROOT / 'assets' / 'Fonts' / name
            # No hinting: the game rasterises with stb_truetype, which never reads it; the old
            # 'kern' table stays, as stb_truetype looks there first.
            subprocess.run(['pyftsubset', str(source), f'--text-file={text.name}', f'--output-file={target}',
                            '--no-hinting', '--legacy-kern', '--drop-tables+=MATH,FFTM', '--name-IDs=*', '--name-languages=*', '--notdef-outline'],
                           check=True)
            print(f'{target.relative_to(ROOT)}: {target.stat().st_size} bytes, {len(chars)} characters asked')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes assets/Data/Licenses.json, the game's licence notice, from dist/third-party.list.

Each listed library's licence comes from its Debian package's copyright file (/usr/share/doc/<package>/
copyright): the copyright holders and the licence of its main "Files: *" paragraph, with the licence's
full text. Run it again after changing the list or the packages: python3 scripts/gen-licenses.py
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, 'dist', 'third-party.list')
OUT = os.path.join(ROOT, 'assets', 'Data', 'Licenses.json')


def paragraphs(text):
    return [p for p in re.split(r'\n\s*\n', text) if p.strip()]


def fields(paragraph):
    """A copyright-format paragraph as {field: (first line, continuation text)}; the Copyright field keeps
    its lines, one holder to a line."""
    out, name = {}, None
    for line in paragraph.split('\n'):
        if line.startswith((' ', '\t')) and name:
            body = line.strip()
            out[name][1].append('' if body == '.' else body)
        elif ':' in line:
            name, value = line.split(':', 1)
            out[name.strip()] = (value.strip(), [])
    return {k: (v[0], '\n'.join(v[1]) if k == 'Copyright' else reflow(v[1])) for k, v in out.items()}


def reflow(lines):
    """Continuation lines back into paragraphs: lines of one paragraph joined by spaces."""
    blocks, current = [], []
    for line in lines:
        if line == '':
            if current:
                blocks.append(' '.join(current))
            current = []
        else:
            current.append(line)
    if current:
        blocks.append(' '.join(current))
    return '\n\n'.join(blocks)


def licence_of(package, wanted):
    path = f'/usr/share/doc/{package}/copyright'
    with open(path, encoding='utf-8') as f:
        text = f.read()
    if not text.startswith('Format:'):
        # Not in the machine-readable form: the whole notice is the licence.
        return {'license': wanted or 'see text', 'copyright': '', 'text': text.strip()}
    paras = [fields(p) for p in paragraphs(text)]
    main = next((p for p in paras if p.get('Files', ('',))[0].split()[:1] == ['*']), None)
    if main is None:
        sys.exit(f'{package}: no "Files: *" paragraph')
    licence, inline = main.get('License', ('', ''))
    licence = wanted or licence
    copyright_lines = main.get('Copyright', ('', ''))
    holders = '\n'.join(x for x in [copyright_lines[0]] + copyright_lines[1].split('\n') if x)
    texts = [inline] if inline and not wanted else []
    if not texts:
        for name in re.split(r'\s+(?:and|or)\s+', licence):
            body = next((p['License'][1] for p in paras
                         if 'Files' not in p and p.get('License', ('',))[0] == name and p['License'][1]), '')
            if not body and p_common(name):
                body = p_common(name)
            if body:
                texts.append(body)
    if not texts:
        sys.exit(f'{package}: no text for licence "{licence}"')
    return {'license': licence, 'copyright': holders, 'text': '\n\n'.join(texts)}


def p_common(name):
    path = f'/usr/share/common-licenses/{name}'
    return open(path, encoding='utf-8').read().strip() if os.path.isfile(path) else ''


def main():
    libraries = []
    with open(LIST, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            name, package, wanted = (part.strip() for part in (line.split('|') + [''])[:3])
            entry = {'name': name, 'package': package}
            entry.update(licence_of(package, wanted))
            libraries.append(entry)
    with open(OUT, 'w', encoding='utf-8') as f:
        json.dump({'libraries': libraries}, f, indent=1, ensure_ascii=False)
        f.write('\n')
    print(f'{OUT}: {len(libraries)} libraries')


if __name__ == '__main__':
    main()

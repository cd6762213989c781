#!/usr/bin/env python3
"""Splits the test files of one program into batches compiled as one unit each (a unity build).

Usage: unity_groups.py SIZE FOLDER:FOLDER... FILE...
The FOLDERs are the project's include folders. Prints "GROUP FILE" for each file that joins a
batch of at most SIZE files; a file left out compiles alone.

Files of one batch share one unit, so no two of them may declare the same name outside a function
or class body (in an unnamed namespace, as static or otherwise): a second definition would fail the
build, and a second overload could be picked silently in the other file. A file that says
"using namespace" or defines a macro outside a function reaches the files after it, and so compiles
alone. The names are read from the text, conservatively: a name too many only makes another batch.
The project's headers a file includes count with it: a name that two different headers (or a header
and a file) declare keeps their files apart, as one of them may mean another thing by it.
"""
import os
import re
import sys

MACRO_CALL = re.compile(r'^([A-Z][A-Z0-9_]*)\s*\((.*)\)$', re.S)
TEST_HEAD = re.compile(r'^(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)')
TYPE_HEAD = re.compile(r'^(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)')
UNSCOPED_ENUM = re.compile(r'^enum(?!\s+(?:class|struct)\b)\s*(\w+)?\s*(?::[^{]*)?$')


def clean(text):
    """The text without comments, string and character contents and preprocessor lines."""
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def strip_template(head):
    while head.startswith('template'):
        depth, i = 0, len('template')
        while i < len(head):
            if head[i] == '<':
                depth += 1
            elif head[i] == '>':
                depth -= 1
                if depth == 0:
                    break
            i += 1
        head = head[i + 1:].strip()
    return head


def declared(head):
    """The names a statement or a definition's head at file scope declares."""
    head = ' '.join(strip_template(head).split())
    if not head:
        return []
    m = TEST_HEAD.match(head)
    if m:
        return ['test %s.%s' % m.groups()]
    m = MACRO_CALL.match(head)
    if m:
        return ['macro ' + head.replace(' ', '')]
    m = TYPE_HEAD.match(head)
    if m and ('(' not in head.split('{')[0] or head.startswith('enum')):
        return [m.group(1)]
    m = re.match(r'namespace\s+(\w+)\s*=\s*(.*)$', head)
    if m:
        return ['alias %s=%s' % (m.group(1), m.group(2).replace(' ', ''))]
    m = re.match(r'using\s+(\w+)\s*=', head)
    if m:
        return [m.group(1)]
    m = re.match(r'using\s+(?:typename\s+)?[\w:]*::(\w+)$', head)
    if m:
        return [m.group(1)]
    if re.match(r'(typedef)\b', head):
        words = re.findall(r'\w+', head)
        return words[-1:]
    if re.match(r'(static_assert|friend|extern\s+template)\b', head):
        return []
    declarator = head.split('=')[0]
    if '(' in declarator:
        m = re.search(r'([\w:~]+)\s*(?:<[^()]*>)?\s*\(', declarator)
        if not m:
            return []
        name = m.group(1)
        if '::' in name:  # a member or a namespace's function defined here: its class is named
            return []
        if name.startswith('operator') or re.search(r'\boperator\b', declarator):
            return ['operator']
        return [name]
    m = re.search(r'(\w+)\s*(?:\[[^\]]*\]\s*)*(?:\{.*)?$', declarator.strip())
    if m and '::' not in declarator.split()[-1] if declarator.split() else False:
        return [m.group(1)]
    return [m.group(1)] if m else []


INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
FOLDERS = []  # the project's include folders
SCANNED = {}


def included(path, line):
    m = INCLUDE.match(line)
    if not m:
        return None
    for folder in [os.path.dirname(path)] + FOLDERS:
        candidate = os.path.normpath(os.path.join(folder, m.group(1)))
        if os.path.isfile(candidate):
            return candidate
    return None


def closure(path):
    """(names with where each is declared, whether the file must compile alone)."""
    seen, todo, names = set(), [path], set()
    alone = None
    while todo:
        current = todo.pop()
        if current in seen:
            continue
        seen.add(current)
        if current not in SCANNED:
            SCANNED[current] = scan(current)
        own, own_alone, includes = SCANNED[current]
        if alone is None:
            alone = own_alone  # a header's own macros are its guard's and its own business
        names |= {(name, current) for name in own}
        todo.extend(includes)
    return names, alone


def scan(path):
    """(names declared at file scope, whether the file must compile alone, its project headers)."""
    raw = open(path, encoding='utf-8', errors='replace').read()
    alone = False
    kept = []
    includes = []
    for line in raw.split('\n'):
        stripped = line.strip()
        if stripped.startswith('#'):
            if re.match(r'#\s*(define|undef)\b', stripped):
                alone = True
            header = included(path, stripped)
            if header:
                includes.append(header)
            continue
        kept.append(line)
    text = clean('\n'.join(kept))
    names = set()
    stack = []  # 'ns' for a namespace or extern block, 'body' for anything else
    statement = ''
    enum_open = False
    for token in re.finditer(r'[{};]|[^{};]+', text):
        t = token.group(0)
        at_file_scope = all(k == 'ns' for k in stack)
        if t == '{':
            head = ' '.join(statement.split())
            kind = 'body'
            if re.search(r'(^|\s)namespace(\s+[\w:]+)?$', head) or re.match(r'(inline\s+)?namespace\b', head) \
                    or re.match(r'extern\s*""$', head):
                kind = 'ns'
            elif at_file_scope:
                names.update(declared(head))
                enum_open = bool(UNSCOPED_ENUM.match(strip_template(head)))
            stack.append(kind)
            statement = ''
        elif t == '}':
            if stack:
                stack.pop()
            statement = ''
            enum_open = False
        elif t == ';':
            head = ' '.join(statement.split())
            if at_file_scope and head:
                if re.match(r'using\s+namespace\b', head):
                    alone = True
                names.update(declared(head))
            statement = ''
        else:
            if enum_open and len(stack) >= 1 and all(k == 'ns' for k in stack[:-1]):
                for item in t.split(','):
                    m = re.match(r'\s*(\w+)', item)
                    if m:
                        names.add(m.group(1))
                enum_open = False
            statement += t
    return names, alone, includes


def clash(taken, names):
    """Whether a name of the file is declared elsewhere in the batch by another file or header."""
    return any(name in taken and taken[name] != {origin} | taken[name] for name, origin in names)


def main():
    size = int(sys.argv[1])
    FOLDERS.extend(sys.argv[2].split(':'))
    groups = []  # [{name: origins}, count]
    for path in sorted(sys.argv[3:]):
        names, alone = closure(os.path.normpath(path))
        if alone:
            continue
        for index, (taken, count) in enumerate(groups):
            if count < size and not clash(taken, names):
                groups[index][1] += 1
                break
        else:
            index = len(groups)
            groups.append([{}, 1])
        for name, origin in names:
            groups[index][0].setdefault(name, set()).add(origin)
        print('%d %s' % (index, path))


if __name__ == '__main__':
    main()

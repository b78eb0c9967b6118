#!/usr/bin/env python3
"""Finds co_await expressions whose operand builds a lambda that captures by value.

GCC 12 destroys such a lambda temporary twice when its captures have destructors (a shared_ptr
capture is freed while the sequence still holds it), so a sequence written that way runs under
clang and corrupts memory in a GCC build. Name the awaited value first:

    const auto replied = engine::WaitUntil([answered] { return *answered; });
    co_await replied;

Captures by reference, of `this`, or none at all are harmless and allowed.

    python3 scripts/check-coroutines.py [FOLDER...]   (default: engine platform game apps tests bench)
"""
import pathlib
import re
import sys

FOLDERS = sys.argv[1:] or ["engine", "platform", "game", "apps", "tests", "bench"]
HARMLESS = re.compile(r"^\s*(|&|this|&\s*\w+|\*this)\s*$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def operands(text):
    """Each co_await operand with the line it starts on, up to the end of its statement."""
    for match in re.finditer(r"\bco_await\b", text):
        start, depth, end = match.end(), 0, match.end()
        while end < len(text):
            ch = text[end]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif ch == ";" and depth == 0:
                break
            end += 1
        yield text.count("\n", 0, match.start()) + 1, text[start:end]


def by_value_captures(operand):
    """Capture lists of the lambdas in the operand that hold something by value."""
    found = []
    for match in re.finditer(r"\[([^\[\]]*)\]\s*(\([^()]*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?\{", operand):
        captures = [c for c in match.group(1).split(",")]
        if any(not HARMLESS.match(c) for c in captures):
            found.append(match.group(1).strip())
    return found


def main():
    faults = []
    for folder in FOLDERS:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".inl") or not path.is_file():
                continue
            text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
            for line, operand in operands(text):
                for captures in by_value_captures(operand):
                    faults.append(f"{path}:{line}: co_await on a lambda capturing [{captures}] by value")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("check-coroutines: name the awaited value before co_await (see the top of this script)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

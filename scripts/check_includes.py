#!/usr/bin/env python3
"""Checks the layering on the sources' own includes.

The configure step already refuses a module whose link libraries reach a
module it must not (vornix_forbid_deps). But every module has src/ on its
include path, so a source file can include any module's header and still
build. This check closes that gap: it reads every project include
(#include "module/...") of the files under src/, tests/, bench/ and fuzz/ and
fails, naming each offending include, when the file's module does not reach
the included module, or must not.

Where the facts come from, all read from the tree, none written here:
  - modules and their dependencies: vornix_module(NAME DEPS vornix_a ...) in
    CMakeLists.txt. A module may include the headers of every module its
    dependencies reach, transitively: that is what its PUBLIC link gives it
    (ui includes base/ without naming vornix_base).
  - the forbidden arrows: vornix_forbid_deps(vornix_NAME a b ...), in a
    foreach(VAR IN ITEMS ...) loop or not. They hold for the module's sources
    under src/NAME/; a module whose declared dependencies reach a forbidden
    module is reported too, as the configure step would.
  - tests/NAME/ may include what src/NAME reaches, its own directory, and what
    tests/NAME/extra.cmake links to NAME_tests. bench/NAME_*.cc the same,
    with bench/NAME.cmake. fuzz/X_fuzz.cc what vornix_fuzz_target(X ...) in
    fuzz/fuzz.cmake links. A source directly under src/ (src/main.cc) what the
    add_executable() that builds it links.
  - tests/support/, the helpers every test program links, may include what
    target_link_libraries(vornix_test_support ...) in tests/support/support.cmake
    gives it; a test directory may include support/ only when it reaches all
    of that itself (else the helpers would carry its tests above their layer).
    Nothing outside tests/ may include support/.
  - a quoted include found beside the including file is that file's own; an
    include whose first directory is not a module (a generated header, say)
    is not an arrow between modules and is not checked.

Usage: check_includes.py [SOURCE-DIR]    (default: the tree holding this script)
Exit status 0 when every include keeps to the layering, 1 otherwise.
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
COMMAND = re.compile(r'([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)', re.S)
SOURCE_SUFFIXES = {'.cc', '.h'}
SUPPORT = 'support'  # tests/support: the tests' shared helpers, not a module


def cmake_commands(path):
    """The commands of a CMake file as (name, [arguments]), foreach loops over
    literal items expanded, comments dropped. Enough for the calls read here,
    which take no nested parentheses."""
    if not path.exists():
        return []
    text = '\n'.join(line.split('#', 1)[0] for line in path.read_text().splitlines())
    commands = [(m.group(1).lower(), m.group(2).split()) for m in COMMAND.finditer(text)]
    out = []
    loops = []  # [(variable, items, body)]
    for name, args in commands:
        if name == 'foreach':
            if args[1:3] == ['IN', 'ITEMS']:
                items = args[3:]
            elif args[1:2] == ['IN']:
                items = []  # IN LISTS: a variable's value, not read here
            else:
                items = args[1:]
            loops.append((args[0], items, []))
        elif name == 'endforeach' and loops:
            var, items, body = loops.pop()
            expanded = [(n, [a.replace('${%s}' % var, item) for a in a_]) for item in items for n, a_ in body]
            (loops[-1][2] if loops else out).extend(expanded)
        else:
            (loops[-1][2] if loops else out).append((name, args))
    return out


def vornix_names(args):
    """The module names among a list of targets (vornix_base -> base)."""
    return [a[len('vornix_'):] for a in args if a.startswith('vornix_')]


class Layering:
    def __init__(self, root):
        self.root = root
        self.deps = {}       # module -> its declared dependencies
        self.forbidden = {}  # module -> modules it must not reach
        self.executables = {}  # source path relative to root -> linked modules
        self.problems = []
        for name, args in cmake_commands(root / 'CMakeLists.txt'):
            if name == 'vornix_module' and args:
                deps = []
                if 'DEPS' in args:
                    for a in args[args.index('DEPS') + 1:]:
                        if a == 'LIBS':
                            break
                        deps.append(a)
                self.deps[args[0]] = vornix_names(deps)
            elif name == 'vornix_forbid_deps' and args:
                for module in vornix_names(args[:1]):
                    self.forbidden.setdefault(module, set()).update(args[1:])
        links = self.link_libraries(root / 'CMakeLists.txt')
        for name, args in cmake_commands(root / 'CMakeLists.txt'):
            if name == 'add_executable' and len(args) > 1:
                for src in args[1:]:
                    self.executables[src.replace('${PROJECT_SOURCE_DIR}/', '')] = links.get(args[0], [])
        for name, args in cmake_commands(root / 'fuzz' / 'fuzz.cmake'):
            if name == 'vornix_fuzz_target' and args:
                self.executables['fuzz/%s_fuzz.cc' % args[0]] = vornix_names(args[1:])
        support_links = self.link_libraries(root / 'tests' / SUPPORT / 'support.cmake').get('vornix_test_support', [])
        for dep in support_links:
            if dep not in self.deps:
                self.problems.append('tests/support/support.cmake: support depends on vornix_%s, which is not a module' % dep)
        self.support_reach = self.reach(support_links)
        for module, deps in self.deps.items():
            for dep in deps:
                if dep not in self.deps:
                    self.problems.append('CMakeLists.txt: %s depends on vornix_%s, which is not a module' % (module, dep))
            for bad in sorted(self.reach(deps) & self.forbidden.get(module, set())):
                self.problems.append('CMakeLists.txt: %s must not reach %s, and its dependencies do' % (module, bad))

    @staticmethod
    def link_libraries(path):
        """target -> the modules that target_link_libraries() gives it in one file."""
        links = {}
        for name, args in cmake_commands(path):
            if name == 'target_link_libraries' and args:
                links.setdefault(args[0], []).extend(vornix_names(args[1:]))
        return links

    def reach(self, modules):
        """The modules that linking `modules` brings in, themselves included."""
        seen = set()
        stack = list(modules)
        while stack:
            m = stack.pop()
            if m not in seen:
                seen.add(m)
                stack.extend(self.deps.get(m, []))
        return seen

    def rules(self, rel):
        """(module the file belongs to, modules it may include, modules it must
        not include), or None when the file is not built into anything known."""
        parts = rel.parts
        if rel.as_posix() in self.executables:
            links = self.executables[rel.as_posix()]
            own = parts[1] if parts[0] == 'src' and len(parts) > 2 else None
            return own, self.reach(links + ([own] if own else [])), self.forbidden.get(own, set())
        if parts[0] == 'src' and len(parts) > 2:
            module = parts[1]
            if module not in self.deps:
                self.problems.append('%s: src/%s is not a module declared in CMakeLists.txt' % (rel, module))
                return None
            return module, self.reach([module]), self.forbidden.get(module, set())
        if parts[0] == 'tests' and len(parts) > 2 and parts[1] == SUPPORT:
            return SUPPORT, self.support_reach | {SUPPORT}, set()
        if parts[0] == 'tests' and len(parts) > 2 and parts[1] in self.deps:
            module = parts[1]
            extra = self.link_libraries(self.root / 'tests' / module / 'extra.cmake').get(module + '_tests', [])
            allowed = self.reach([module] + extra)
            if self.support_reach <= allowed:
                allowed.add(SUPPORT)
            return module, allowed, set()
        if parts[0] == 'bench' and len(parts) == 2:
            module = rel.stem.split('_', 1)[0]
            if module in self.deps:
                extra = self.link_libraries(self.root / 'bench' / (module + '.cmake')).get(rel.stem, [])
                return module, self.reach([module] + extra), set()
        return None

    def check_file(self, path):
        rel = path.relative_to(self.root)
        rules = self.rules(rel)
        if rules is None:
            return
        module, allowed, forbidden = rules
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            included = m.group(1)
            if (path.parent / included).exists():
                continue  # beside the file: its own
            target = included.split('/', 1)[0]
            if '/' not in included or (target not in self.deps and target != SUPPORT):
                continue
            where = '%s:%d: #include "%s"' % (rel, number, included)
            who = module or rel.as_posix()
            if target == SUPPORT and target not in allowed and rel.parts[0] == 'tests' and module in self.deps:
                beyond = ', '.join(sorted(self.support_reach - allowed))
                self.problems.append('%s: %s does not depend on %s, which support links' % (where, who, beyond))
            elif target in forbidden:
                self.problems.append('%s: %s must not reach %s' % (where, who, target))
            elif target not in allowed:
                self.problems.append('%s: %s does not depend on %s' % (where, who, target))

    def check_tree(self):
        for top in ('src', 'tests', 'bench', 'fuzz'):
            for path in sorted((self.root / top).rglob('*')):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    self.check_file(path)
        return self.problems


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    layering = Layering(root)
    if not layering.deps:
        print('check_includes: no vornix_module() found in %s' % (root / 'CMakeLists.txt'), file=sys.stderr)
        return 1
    problems = layering.check_tree()
    for p in problems:
        print(p)
    if problems:
        print('check_includes: %d break(s) of the layering' % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

<?php
// Lists what PHP's own tokenizer says each .php file under a folder declares, one line each:
// "file<TAB>kind<TAB>name", kind class, interface, trait, method ("Container::name") or function.
// Methods of anonymous classes and enums belong to no listed container and are left out.
// Files PHP cannot parse are reported as "file<TAB>unparsable".

function significant(array $tokens, int $i, int $step): ?int {
  for ($i += $step; $i >= 0 && $i < count($tokens); $i += $step) {
    $t = $tokens[$i];
    if (is_array($t) && in_array($t[0], [T_WHITESPACE, T_COMMENT, T_DOC_COMMENT], true))
      continue;
    return $i;
  }
  return null;
}

function declarations(string $file): array {
  $tokens = token_get_all(file_get_contents($file), TOKEN_PARSE);
  $out = [];
  $depth = 0;
  $containers = [];  // [name or null, depth inside its body]
  $pending = null;   // a container whose "{" is still to come
  $kinds = [T_CLASS => 'class', T_INTERFACE => 'interface', T_TRAIT => 'trait'];
  if (defined('T_ENUM'))
    $kinds[T_ENUM] = 'enum';
  foreach ($tokens as $i => $t) {
    $id = is_array($t) ? $t[0] : $t;
    if ($id === '{' || $id === T_CURLY_OPEN || $id === T_DOLLAR_OPEN_CURLY_BRACES) {
      ++$depth;
      if ($pending !== null && $id === '{') {
        $containers[] = [$pending, $depth];
        $pending = null;
      }
      continue;
    }
    if ($id === '}') {
      if ($containers && end($containers)[1] === $depth)
        array_pop($containers);
      --$depth;
      continue;
    }
    if (isset($kinds[$id])) {
      $before = significant($tokens, $i, -1);
      if ($before !== null && is_array($tokens[$before]) && $tokens[$before][0] === T_DOUBLE_COLON)
        continue;  // Foo::class
      $next = significant($tokens, $i, 1);
      $named = $next !== null && is_array($tokens[$next]) && $tokens[$next][0] === T_STRING;
      $anonymous = $before !== null && is_array($tokens[$before]) && $tokens[$before][0] === T_NEW;
      if ($named && !$anonymous && $kinds[$id] !== 'enum') {
        $out[] = [$kinds[$id], $tokens[$next][1]];
        $pending = $tokens[$next][1];
      } else {
        $pending = '';
      }
      continue;
    }
    if ($id === T_FUNCTION) {
      $before = significant($tokens, $i, -1);
      if ($before !== null && is_array($tokens[$before]) && $tokens[$before][0] === T_USE)
        continue;  // use function ...;
      $next = significant($tokens, $i, 1);
      if ($next !== null && !is_array($tokens[$next]) && $tokens[$next] === '&')
        $next = significant($tokens, $next, 1);
      if ($next !== null && is_array($tokens[$next]) && $tokens[$next][0] === T_AMPERSAND_NOT_FOLLOWED_BY_VAR_OR_VARARG)
        $next = significant($tokens, $next, 1);
      if ($next === null || !is_array($tokens[$next]) || $tokens[$next][0] !== T_STRING)
        continue;  // a closure
      $name = $tokens[$next][1];
      $inner = $containers ? end($containers) : null;
      if ($inner !== null && $inner[1] === $depth) {
        if ($inner[0] !== '')
          $out[] = ['method', $inner[0] . '::' . $name];
      } else {
        $out[] = ['function', $name];
      }
    }
  }
  return $out;
}

$root = $argv[1] ?? '/usr/share/php';
$files = new RecursiveIteratorIterator(new RecursiveDirectoryIterator($root, FilesystemIterator::SKIP_DOTS));
$names = [];
foreach ($files as $f)
  if ($f->isFile() && substr($f->getFilename(), -4) === '.php')
    $names[] = $f->getPathname();
sort($names);
foreach ($names as $file) {
  try {
    foreach (declarations($file) as [$kind, $name])
      echo "$file\t$kind\t$name\n";
  } catch (ParseError $e) {
    echo "$file\tunparsable\n";
  }
}

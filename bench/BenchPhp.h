// A PHP page of a given size for the benchmarks of the PHP source model and its users.
#pragma once

#include <QString>

// HTML with PHP blocks: classes with properties, constants and methods, functions, includes,
// define() calls, comments and strings, about as dense as hand-written code.
inline QString MakePhpPage(int targetSize) {
  QString text = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>Bench</title></head><body>\r\n");
  for (int i = 0; text.size() < targetSize; ++i) {
    text += QStringLiteral(
                "<div class=\"row\"><?php\r\n"
                "require_once('lib/part%1.php');\r\n"
                "define('LIMIT_%1', %1);\r\n"
                "/* Block %1: a class with members.\r\n   Braces { in } comments are ignored. */\r\n"
                "class Item%1 extends Base implements Countable {\r\n"
                "  const KIND = 'item%1';\r\n"
                "  private static $count = 0;\r\n"
                "  protected $name = \"item %1 ?> not a close tag\";\r\n"
                "  public function __construct($name, array $options = array()) {\r\n"
                "    $this->name = $name; // remember\r\n"
                "    foreach ($options as $key => $value) { if ($value) { $this->$key = $value; } }\r\n"
                "  }\r\n"
                "  public static function &find($id, $strict = true) { return self::$cache[$id]; }\r\n"
                "  public function count() { return count($this->items); }\r\n"
                "}\r\n"
                "function helper%1($a, &$b, $c = 'x, y') {\r\n"
                "  $sum = $a + $b; # add\r\n"
                "  if ($sum > LIMIT_%1) { echo \"<p>$sum</p>\"; } else { echo '<p>small</p>'; }\r\n"
                "  return $sum;\r\n"
                "}\r\n"
                "$result%1 = helper%1($_GET['a'], $total, 'z');\r\n"
                "?></div>\r\n<p>Plain HTML between the blocks, with $dollars and class words.</p>\r\n")
                .arg(i);
  }
  text += QStringLiteral("</body></html>\r\n");
  return text;
}

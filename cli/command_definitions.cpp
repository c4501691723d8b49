/*
 * Holds the command line's subcommands and their options as one table, and lays out the help texts
 * from it. makeDefinitions builds the table out of small helpers for options that recur and out of
 * the catalog's own lists of export formats, duplicate keys and picture groups; commandDefinitions
 * keeps the result for the whole run. definitionOf hands a subcommand its entry, which serves both
 * for parsing its arguments and, through helpOf and optionLines, for its help. Many texts come
 * twice, in Czech for the help and in English with man macros for the manual page.
 */
#include "cli/command_definitions.h"

#include "catalog/duplicate_keys.h"
#include "catalog/export_formats.h"
#include "catalog/images.h"

namespace cli {

namespace {

// Copied into each entry of the table as its last option. The letter after the name is the short
// form, the false says that no value follows, and the nullptr is the value's name, which such a
// switch does not have. The fields after the help are left to their defaults.
const OptionRule kHelpOption{"help", 'h', false, nullptr, "tato nápověda"};

// The --catalog option of find and dupes, which differ only in their texts. Its 0 means no short
// letter, and the {} stands for no list of choices: it has to be written so that the completion
// after it lands in its own field. The --against of coverage completes catalogs too, but is
// written out because its name differs.
OptionRule catalogOption(const char *help, const char *manual) {
  return {"catalog", 0, true, "NÁZEV", help, "NAME", manual, {}, Completion::kCatalog};
}

// An option with free text as its value, used for --description and --owner wherever they occur.
// It gives no choices, so optionHead shows it with a blank, as in "--owner TEXT"; the same word
// TEXT stands in the help and in the manual.
OptionRule textOption(const char *name, const char *help, const char *manual) {
  return {name, 0, true, "TEXT", help, "TEXT", manual};
}

// --format with its values; the first is the default.
// What a scan or an update lists of the disc's archives.
OptionRule noArchiveListingOption() {
  // Shared by scan and update, where archiveOptionsOf asks for it by this name. The --no-archives
  // of find is another rule, written out in its entry, because there it leaves archive members out
  // of the search and not out of a listing.
  return {"no-archives", 0, false, nullptr, "obsah archivů nevypisovat", nullptr, "List no archive's members."};
}
// Unlike --no-archives, this one takes a value. archiveOptionsOf compares it with the word "all",
// so a new choice here needs a branch there, else it is refused as a wrong value. The --archives
// of dupes and export share the name but are plain switches with rules of their own.
OptionRule archiveListingOption() {
  // The manual text of the option itself is null, since its one choice carries the explanation.
  // The choice's help is set in a column of its own, see optionLines.
  return {"archives", 0, true, "CO", "co z archivů vypsat:", "WHAT", nullptr,
          {{"all", "i celé tar archivy (.tar, .tar.gz, .tgz ...), které se čtou celé",
            "Also list tars and compressed tars, which must be read through."}},
          Completion::kChoices};
}

// Every --format in the table comes from here, with choices that differ by command. A manual text
// for the option as a whole is given where the choices carry none, as for update and diff, and
// stays null where the choices have their own.
OptionRule formatOption(std::vector<Choice> choices, const char *manual = nullptr) {
  // The list is taken by value and moved on, so one made just for this call is not copied again
  // here. Completion::kChoices goes with it, as the values come from that list.
  return {"format", 0, true, "FORMÁT", "formát výstupu:", "FORMAT", manual, std::move(choices), Completion::kChoices};
}

// Takes the formats from the export's own list, so that a format added there turns up in the help
// of export without a change here. The order of that list is the order in the help.
std::vector<Choice> exportChoices() {
  std::vector<Choice> choices;
  for (const catalog::ExportFormatInfo &f : catalog::exportFormats()) choices.push_back({f.name, f.help, f.manual});
  return choices;
}

// The values of --key of dupes, taken from the catalog's list so that the help cannot name a key
// the list lacks. The key content is also spoken of by name in the texts of dupes, on full sizes
// and on archive members, so renaming it calls for a change in those texts too.
std::vector<Choice> keyChoices() {
  std::vector<Choice> choices;
  // data() hands over where a text starts and not how long it is, so each of these texts must end
  // in a NUL, as a string literal does. They must also live as long as the definitions, which are
  // kept to the end of the run.
  for (const catalog::DuplicateKeyChoice &key : catalog::duplicateKeyChoices())
    choices.push_back({key.name.data(), key.help.data(), key.manual.data()});
  return choices;
}

// The values of --type of find. The Czech name of a group takes the place of a help text, so the
// help shows the two words for it side by side. There is no manual text for a single group; the
// option's own manual text explains them together.
std::vector<Choice> groupChoices() {
  std::vector<Choice> choices;
  // The third field of Choice is left out here and takes its default. As with the duplicate keys,
  // data() needs names that end in a NUL and stay in memory as long as the definitions.
  for (const catalog::PictureGroup &group : catalog::pictureGroups())
    choices.push_back({group.name.data(), group.czech.data()});
  return choices;
}

// The manual text of --format for update and diff, which therefore have to report changes with the
// same keys. It is man source: a line that starts with a dot is a macro, so a line break has to
// stand before each such dot, and the plain text that goes on after a macro starts on a new line.
// Adjacent literals are joined with nothing between them, so a piece that ends inside a sentence
// needs its own blank or line break.
const char *const kReportFormatsManual =
    ".B text\ngives a summary (counts, byte sums, totals before and after) and one line a change;\n.B csv\n"
    "(RFC 4180, UTF-8, CR LF) has a header line of all the keys of json after v, in their order,\nand leaves empty "
    "the columns of a side the change has not;\n.B json\n"
    "is JSON Lines, one object a change with the keys v, kind, path (folders and name joined by \"/\"),\nold_path "
    "(for moved; both paths with their _bytes key when the stored bytes are not UTF-8),\nold_size, new_size (null for "
    "a directory), old_date, new_date (ISO 8601 local\ntime, or null where "
    "the stored text is no date), old_date_text, new_date_text (the stored texts),\nold_attributes, new_attributes; "
    "the old_ keys are left out of an added entry, the new_ keys\nout of a removed one.\nCSV and JSON list each file of "
    "the one-hour shift too, as a record of kind\n.BR hour_shift .";

// Builds the whole table anew at each call and returns it by value; commandDefinitions calls it
// once. Order matters in two places: the entries' order puts list at the front, which definitionOf
// falls back to, and the order of options within an entry is the order in its help. helpOf looks
// at the first character of the operands and of the footer, so a command that has none gives ""
// and not nullptr.
std::vector<CommandDefinition> makeDefinitions() {
  // An entry gives the name, a one-line summary, the operands as the help shows them and again as
  // man source, the intro, the footer, the options, and at the end the completions of the
  // operands. Each intro and footer ends in a line break, on which helpOf relies for its blank
  // lines. An option gives its long name, short letter, whether it takes a value, the value's name
  // and the help in Czech, the same two in English, its choices and its completion; trailing
  // fields left out take their defaults.
  return {
      {"list",
       "katalogy poličky: název, popis, majitel",
       "",
       "",
       "Katalogy poličky v jejím pořadí: název, popis a majitel oddělené tabulátorem.\n",
       "Návratový kód: 0 katalogy jsou, 1 polička je prázdná, 2 chyba.\n",
       {formatOption({{"tsv", "řádek na katalog (výchozí)", "The default."},
                      {"json", "JSON Lines s klíči name, description, owner, location",
                       "JSON Lines: one object a line with the keys\n.BR name \", \" description \", \" owner \" and\n"
                       ".B location\n(where the disc is kept, from its card; empty when not known)."}}),
        kHelpOption},
       {}},
      {"find",
       "hledání jmen ve všech katalozích",
       "VZOR...",
       "\\fIPATTERN\\fR...",
       "Hledá jména ve všech katalozích poličky jako hledání „Ve všech CD“: vzor s hvězdičkou\n"
       "(text, který jméno obsahuje; „*.*“ najde všechno), velikost písmen se nerozlišuje\n"
       "(v celém Unicode). Více vzorů: jméno musí odpovídat všem.\n",
       "Návratový kód: 0 nalezeno, 1 nic nenalezeno, 2 chyba (např. nečitelný katalog).\n",
       {{"glob", 'g', false, nullptr, "vzor pro celé jméno: *, ? a [...] jako v shellu (fnmatch)", nullptr,
         "Each pattern is a glob for the whole name, read as\n.BR fnmatch (3)\nreads one:\n.B *\nany text,\n.B ?\n"
         "one character,\n.B [...]\none of a set (ranges, \\fB!\\fR or \\fB^\\fR first for none of them); a backslash "
         "before a\ncharacter makes it plain. A directory's name is matched without brackets."},
        {"regex", 'r', false, nullptr, "vzor je regulární výraz (ICU) kdekoli ve jméně", nullptr,
         "Each pattern is an ICU regular expression, found anywhere in the name as it is shown."},
        {"path", 'p', false, nullptr, "vzor se porovnává s KATALOG:CESTA/JMÉNO místo se jménem", nullptr,
         "Patterns are matched against\n.IB CATALOG : PATH / NAME\nas the text form prints it at a terminal, instead "
         "of the name."},
        {"ignore-case", 'i', false, nullptr, "velikost písmen se nerozlišuje (výchozí)", nullptr,
         "Letters in either case, by full Unicode case folding: the default."},
        {"ascii-case", 0, false, nullptr, "velikost se nerozlišuje jen u a–z, jako v okně hledání", nullptr,
         "Only the letters a to z in either case, every other letter exactly as typed: the rule of the\nsearch "
         "dialog."},
        {"case-sensitive", 's', false, nullptr, "velikost písmen se rozlišuje (má přednost před --ascii-case)", nullptr,
         "Letters exactly as typed (before\n.BR \\-\\-ascii\\-case ,\nwhen both are given)."},
        catalogOption("hledat jen v tomto katalogu (lze opakovat)",
                      "Search only this catalog; may be given more than once."),
        {"no-archives", 0, false, nullptr, "nehledat v obsahu archivů (KATALOG:CESTA/ARCHIV.zip!/JMÉNO)", nullptr,
         "Leave out the members of the catalogs' archives, which are found otherwise as\n"
         ".IB CATALOG : PATH / ARCHIVE ! / MEMBER ."},
        {"limit", 'l', true, "N", "skončit po N nálezech (0: nic nehledat, jako locate)", "N",
         "Stop after N hits (default: no limit); 0 prints nothing and exits with 0, as\n.B locate \\-l 0\ndoes."},
        {"count", 'c', false, nullptr, "vypsat jen počet nálezů", nullptr, "Print only the number of hits."},
        {"null", '0', false, nullptr,
         "každý nález ukončit znakem NUL místo konce řádku\n"
         "(jména jsou, jako v rouře, bajty z disku; v terminálu čitelný text)",
         nullptr,
         "End each hit with a NUL instead of a newline, for\n.BR \"xargs \\-0\" .\nNames are then the bytes the disc "
         "holds, as they are whenever the output is no terminal: a name\nwritten on Windows (Windows-1250) opens on "
         "the mounted disc as it is printed.\nAt a terminal, names are decoded to UTF-8 for reading."},
        formatOption({{"text", "KATALOG:CESTA/JMÉNO", "(the default) prints\n.IB CATALOG : PATH / NAME\na line."},
                      {"tsv", "šest polí oddělených tabulátorem", "the six fields of json, TAB between them."},
                      {"csv", "pole CSV (RFC 4180, CR LF) po řádku záhlaví",
                       "RFC 4180 with CR LF, after the header line\n.BR catalog,path,name,size,date,date_text,attributes :\nthe "
                       "fields of json."},
                      {"json", "JSON Lines, jeden objekt na nález",
                       "JSON Lines, one object a hit with the keys\n.B catalog\n(the catalog's name),\n.B location\n(where "
                       "its disc is kept, from its card; empty when not known),\n.B path\n(the "
                       "folders from the catalog's root to the hit, joined by \\(lq/\\(rq, empty at the root),\n.B archive\n"
                       "(a member's only: its archive's place from the root, joined the same way),\n.B name\n"
                       "(the name as the catalog stores it; a directory without the brackets the windows give it),\neach "
                       "of the three as UTF-8 text; when the stored bytes are not UTF-8, the key with\n.B _bytes\nafter "
                       "it\n.RB ( catalog_bytes \", \" path_bytes \", \" name_bytes )\nholds them in base64 beside the "
                       "decoded text, as ripgrep's JSON does,\n.B size\n(the size line as an unsigned 32-bit number; null "
                       "for a directory),\n.B date\n(ISO 8601 local time, 2022\\-09\\-20T10:22:50, or null where the "
                       "stored text is no date),\n.B date_text\n(the catalog's date text) and\n.B attributes\n(the five "
                       "letters: d, r, a, h, s or \\(lq\\-\\(rq)."}}),
        {"sort", 0, true, "KLÍČ", "řadit nálezy (najdou se všechny, pak se vypíšou; -l platí po seřazení):",
         "KEY",
         "Find every hit first, then print them in the order of KEY (and with\n.BR \\-l ,\nthe first N of that "
         "order), as\n.BR ls (1)\nand\n.BR sort (1)\norder theirs: names and paths in the locale's order of "
         "captions, the largest and\nthe newest first; entries with no size (directories) or no readable date come "
         "last, and equal\nones stay in the shelf's and the catalog's order.",
         {{"path", "podle KATALOG:CESTA/JMÉNO", "by CATALOG:PATH/NAME as the text form shows it"},
          {"name", "podle jména", "by the name"},
          {"size", "největší první (jako ls -S)", "the largest first, as ls \\-S"},
          {"date", "nejnovější první (jako ls -t)", "the newest first, as ls \\-t"}},
         Completion::kChoices},
        {"color", 0, true, "KDY", "barvy textového výstupu (katalog, cesta, nalezený text; GREP_COLORS):", "WHEN",
         "Colour the catalog's name, the path and the text the patterns matched in the name, as fd and rg\n"
         "colour theirs (a glob's match is the whole name;\n.B \\-p\ncolours no match). The colours are "
         "grep's: magenta, blue and bold red, or those the\nenvironment variable\n.B GREP_COLORS\nsets with its keys "
         "\\fBms\\fR or \\fBmt\\fR (the match) and \\fBfn\\fR (the catalog's name).",
         {{"auto", "v terminálu, není-li nastaveno NO_COLOR (výchozí)",
           "at a terminal, unless the environment variable NO_COLOR is set (the default)"},
          {"always", "vždy, i do roury", "also into a pipe or a file"},
          {"never", "nikdy", "never"}},
         Completion::kChoices},
        {"not", 0, true, "VZOR", "vynechat jména, která odpovídají vzoru (lze opakovat)", "PATTERN",
         "Leave out the names that match PATTERN, a pattern of the same kind and letter rule; may be given\nmore "
         "than once."},
        {"min-size", 0, true, "VELIKOST", "aspoň tolik bajtů (k, M, G: mocniny 1024)", "SIZE",
         "Only files of at least SIZE bytes (the bound counts): a number of bytes, or a number with\n"
         ".BR k \", \" M \" or \" G\n(powers of 1024), such as 700k or 1.5M.\nA catalog keeps the low 32 bits of a "
         "size, so a file of 4 GiB or more is compared by what is left\nof its size below 4 GiB.\nA directory has no "
         "size and passes neither size option."},
        {"max-size", 0, true, "VELIKOST", "nejvýš tolik bajtů; katalog zná jen dolních 32 bitů velikosti", "SIZE",
         "Only files of at most SIZE bytes, read as for\n.BR \\-\\-min\\-size ."},
        {"newer", 0, true, "DATUM", "ze dne DATUM (RRRR-MM-DD) nebo pozdější", "DATE",
         "Only entries dated on DATE\n.RI ( yyyy\\-mm\\-dd )\nor later."},
        {"older", 0, true, "DATUM", "starší než den DATUM; položka s nečitelným datem neprojde", "DATE",
         "Only entries dated before DATE.\nAn entry's date is read as the catalog stores it: in the date format of "
         "the user's locale, then\nas d.m.yyyy, yyyy\\-mm\\-dd or m/d/yy, each with an optional time; an entry whose "
         "date cannot be read\npasses neither option."},
        {"type", 0, true, "SKUPINA",
         "jen soubory této skupiny, anglicky nebo česky, jak ji píše info\n(lze opakovat: kterákoli z nich):",
         "GROUP",
         "Only files of one of the groups the windows' pictures tell apart by the extension, named in\nEnglish or in "
         "Czech as\n.B info\nprints them (pictures or obrázky); may be given more than once, for any of them.",
         groupChoices(), Completion::kChoices},
        {"mounted", 0, false, nullptr,
         "jen katalogy disků, které jsou právě připojené; nález jako skutečná cesta\n"
         "(PŘÍPOJNÝ_BOD/CESTA/JMÉNO; v tsv, csv a json pole real_path), bez položek archivů",
         nullptr,
         "Only the catalogs whose disc is mounted now, known by its card (its UUID, else its label and\n"
         "capacity); the text form prints each hit as its real path on the mount,\n"
         ".IB MOUNTPOINT / PATH / NAME ,\nthat can be opened as it is printed; tsv, csv and json give it as a last field\n"
         ".B real_path\n(in json with\n.B real_path_bytes\nbeside it where it is not UTF-8). Archive members, which have no path of\ntheir own on the disc, are left out."},
        {"files", 0, false, nullptr, "jen soubory", nullptr, "Only files."},
        {"dirs", 0, false, nullptr, "jen adresáře (s --files obojí)", nullptr,
         "Only directories; with\n.B \\-\\-files\neither kind."},
        kHelpOption},
       {Completion::kNothing}},
      {"scan",
       "načtení disku nebo složky do katalogu",
       "NÁZEV PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA",
       "\\fINAME\\fR \\fIMOUNTPOINT\\fR|\\fILETTER\\fR|\\fIDIRECTORY\\fR",
       "Načte disk do katalogu NÁZEV.cd jako okno „Načti nové CD“: přípojný bod, písmeno jednotky\n"
       "(C: je kořen systému, D: až Z: další připojené disky) nebo kterákoli složka jako kořen disku.\n"
       "Starý katalog stejného názvu se nahradí, až když je nový celý; Ctrl+C čtení zruší.\n"
       "Obsah archivů zip, 7z, rar, iso a cab se zapíše vedle katalogu (NÁZEV.cd.archives).\n",
       "Návratový kód: 0 zapsáno, 2 chyba, 130 zrušeno.\n",
       {textOption("description", "popis katalogu (první řádek)", "The catalog's description, its first line."),
        textOption("owner", "majitel (druhý řádek)", "The catalog's owner, its second line."),
        noArchiveListingOption(),
        archiveListingOption(),
        {"checksums", 0, false, nullptr,
         "po čtení složek přečíst obsah souborů a uložit jejich SHA-256 do NÁZEV.cd.sha256\n"
         "(ověří i sha256sum -c v kořeni disku); Ctrl+C při čtení obsahu ponechá katalog i součty",
         nullptr,
         "After the directories, read every file's content, in the order the medium holds them, and\n"
         "write the SHA-256 of each into\n.IR NAME .cd.sha256\nbeside the catalog, in the lines that\n"
         ".B sha256sum \\-c \\-\\-strict\nchecks in the disc's root. The progress line shows the bytes read, "
         "the speed and the\ntime left; Ctrl+C then keeps the catalog and the checksums of the files read so far\n"
         "(status 130). A file that cannot be read is recorded as unreadable, with the byte where\nreading failed."},
        kHelpOption},
       {Completion::kCatalog, Completion::kDirectory}},
      {"info",
       "popis jednoho katalogu",
       "NÁZEV",
       "\\fINAME\\fR",
       "Popis jednoho katalogu: počet souborů a složek, celková velikost, 20 největších souborů,\n"
       "počty a velikosti podle druhu souboru, nejstarší a nejnovější datum.\n",
       "Návratový kód: 0 popsáno, 2 chyba.\n",
       {formatOption({{"text", "pro čtení (výchozí)", "The default."},
                      {"json", "jeden objekt JSON",
                       "One JSON object with the keys\n.BR name \", \" description \", \" owner \", \" files \", \" "
                       "directories \", \" archives \", \" archiveMembers \", \" unreadableArchives \", \"\n"
                       ".BR size \", \" oldest \", \" newest \", \" groups \" and \" largest ;\n"
                       "a name that is not UTF-8 has its bytes in base64 beside it (name_bytes), the dates\n"
                       ".BR oldest \" and \" newest\n"
                       "are ISO 8601 local time beside their stored texts (oldest_text, newest_text), and each\n"
                       "of the largest files has the keys of\n.BR find 's\nJSON from path to date_text."}}),
        kHelpOption},
       {Completion::kCatalog}},
      {"dupes",
       "soubory, které jsou na více CD",
       "",
       "",
       "Soubory, které jsou na více CD poličky (adresáře nikdy).\n",
       "Velikosti jsou dolních 32 bitů (soubory od 4 GiB se nerozliší), u klíče content plné velikosti\n"
       "z kontrolních součtů.\n"
       "Návratový kód: 0 nalezena skupina, 1 žádná, 2 chyba (nečitelný katalog; ostatní se porovnají).\n",
       {{"key", 0, true, "KLÍČ", "co musí mít kopie společné:", "KEY", "What copies have in common:",
         keyChoices(),
         Completion::kChoices},
        {"min-size", 0, true, "VELIKOST", "nejmenší velikost souboru (výchozí 1M; k, M, G jsou mocniny 1024)", "SIZE",
         "Leave out smaller files (default 1M; SIZE is read as find reads it: k, M and G are powers of\n1024). Sizes are "
         "the low 32 bits of the size, so files of 4 GiB and more are not told apart from smaller\nones, and a SIZE of 4G "
         "or more leaves no file; under\n.B \\-\\-key=content\nthey are the full sizes of the checksums."},
        {"pattern", 0, true, "VZOR", "jen jména odpovídající hvězdičkovému vzoru", "PATTERN",
         "Only names that match the star pattern."},
        catalogOption("jen tento katalog (lze opakovat)", "Only this catalog (repeatable)."),
        {"within-catalogs", 0, false, nullptr, "i kopie v rámci jednoho CD", nullptr,
         "Copies within one catalog count too (by default a group needs two catalogs)."},
        {"archives", 0, false, nullptr, "i položky archivů (KATALOG:CESTA/ARCHIV.zip!/JMÉNO)", nullptr,
         "The members of the catalogs' archives count as files, named as find names them\n"
         "(CATALOG:PATH/ARCHIVE.zip!/NAME); not under\n.B \\-\\-key=content\n, as members have no checksums."},
        {"per-catalog", 0, false, nullptr, "tabulka katalogů: co je jinde a co jen na nich", nullptr,
         "Instead of the groups, a table of the catalogs: files, bytes, how many of them have a copy on\nanother "
         "catalog, and how many are only there; the catalogs whose every file has a copy elsewhere\ncome first."},
        formatOption({{"text", "řádek na skupinu, pak řádek na kopii", "a line per group, then a line per copy"},
                      {"tsv", "pole oddělená tabulátorem", "the fields of csv, TAB between them"},
                      {"csv", "CSV (RFC 4180)",
                       "RFC 4180, header line\n.BR group,catalog,path,name,size,date,date_text,attributes :\nthe fields "
                       "of json."},
                      {"json", "JSON Lines, jeden objekt na kopii",
                       "JSON Lines, one object a copy with the key\n.B group\n(its group's number from 1) before the "
                       "keys of\n.BR find 's\nJSON:\n.BR catalog \", \" path \", \" name\n(each with its\n.B _bytes\n"
                       "key when the stored bytes are not UTF-8),\n.BR size \", \" date\n(ISO 8601 local time, or null),\n"
                       ".B date_text\nand\n.BR attributes ."}}),
        kHelpOption},
       {}},
      {"coverage",
       "soubory katalogu, jejichž obsah není na jiném CD",
       "JMÉNO",
       "\\fINAME\\fR",
       "Soubory katalogu JMÉNO, jejichž obsah (SHA-256 a plná velikost) nemá kopii na jiném katalogu\n"
       "poličky (nebo na katalozích --against), s velikostmi a součtem: co by zmizelo se ztrátou CD.\n"
       "Soubor bez kontrolního součtu se počítá jako jen zde. Katalogy bez součtů se neporovnají.\n",
       "Návratový kód: 0 nějaký soubor je jen zde, 1 žádný, 2 chyba (JMÉNO bez součtů, nečitelný katalog).\n",
       {{"against", 0, true, "NÁZEV", "porovnat jen s tímto katalogem (lze opakovat)", "NAME",
         "Compare with this catalog only (repeatable); by default with every other catalog of the shelf.", {},
         Completion::kCatalog},
        {"min-size", 0, true, "VELIKOST", "nejmenší plná velikost souboru (výchozí 0; k, M, G jsou mocniny 1024)",
         "SIZE", "Leave out files smaller than SIZE (their full size; default 0)."},
        formatOption({{"text", "řádek na soubor, pak součet", "a line a file (size, path), then the total"},
                      {"tsv", "pole oddělená tabulátorem", "the fields of csv, TAB between them"},
                      {"csv", "CSV (RFC 4180)",
                       "RFC 4180, header line\n.BR catalog,path,name,size,date,date_text,attributes ."},
                      {"json", "JSON Lines, objekt na soubor, pak součet",
                       "JSON Lines, one object a file with the keys of\n.BR find 's\nJSON, then one with\n"
                       ".B total_files\nand\n.BR total_bytes ."}}),
        kHelpOption},
       {Completion::kCatalog}},
      {"update",
       "načte jednotku znovu do katalogu a vypíše změny",
       "JMÉNO PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA",
       "\\fINAME\\fR \\fIMOUNTPOINT\\fR|\\fILETTER\\fR|\\fIDIRECTORY\\fR",
       "Načte jednotku znovu do katalogu JMÉNO a vypíše, co se změnilo. Předchozí verze zůstane\n"
       "jako JMÉNO.cd.bak (jedna generace); čtení beze změny nechá katalog i zálohu, jak byly. Při\n"
       "chybě nebo Ctrl+C zůstane katalog beze změny. Zapisuje-li katalog jiný proces, počká.\n"
       "Archivy vypíše jako scan, nejméně tak hluboko jako minule; archiv se stejnou cestou,\n"
       "velikostí a datem si svůj obsah ponechá bez čtení.\n",
       "Návratový kód: 0 beze změn, 1 něco se změnilo, 2 chyba nebo odmítnuto, 130 zrušeno (Ctrl+C).\n",
       {formatOption({{"text", "souhrn a řádek na změnu (výchozí)"}, {"csv", "CSV (RFC 4180)"},
                      {"json", "JSON Lines, jedna změna na řádek"}},
                     kReportFormatsManual),
        textOption("description", "nový popis (jinak zůstane dosavadní)", "A new description (else it stays)."),
        textOption("owner", "nový majitel (jinak zůstane dosavadní)", "A new owner (else it stays)."),
        {"force", 0, false, nullptr,
         "nahradit i neprázdný katalog prázdným čtením a načíst i svazek s jiným UUID, než zná\n"
         "karta disku (jinak obojí odmítne); karta si pak zapamatuje nové UUID",
         nullptr,
         "Replace a catalog that has entries by a scan that read nothing (an empty or wrong drive),\nand "
         "read a volume whose UUID is not the one the catalog's disc card knows (another disc);\nboth are "
         "refused otherwise, naming the two UUIDs. The card then records the new UUID."},
        {"checksums", 0, false, nullptr,
         "spočítat SHA-256 souborů (katalog s kontrolními součty je má vždy); soubor se stejnou\n"
         "cestou, velikostí a datem si součet ponechá bez čtení",
         nullptr,
         "Give the catalog checksums (NAME.cd.sha256) if it has none. A catalog with checksums gets\n"
         "them for its new version anyway: a file whose path, size and date are unchanged keeps its\n"
         "checksum without being read; new and changed files are read. The previous checksums stay\n"
         "beside the backup, as\n.IR NAME .cd.sha256.bak."},
        {"rehash", 0, false, nullptr, "přečíst a spočítat znovu všechny soubory", nullptr,
         "Read every file again for its checksum."},
        noArchiveListingOption(),
        archiveListingOption(),
        kHelpOption},
       {Completion::kCatalog, Completion::kDirectory}},
      {"verify",
       "ověří disk podle kontrolních součtů katalogu",
       "JMÉNO PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA",
       "\\fINAME\\fR \\fIMOUNTPOINT\\fR|\\fILETTER\\fR|\\fIDIRECTORY\\fR",
       "Přečte znovu každý soubor, který má v JMÉNO.cd.sha256 kontrolní součet, v pořadí, v jakém leží\n"
       "na médiu, a vypíše soubory, které nejsou v pořádku: poškozený (jiný obsah při stejné velikosti\n"
       "a datu), změněný (jiná velikost nebo datum), chybí, nový (na disku, ne v katalogu), nečitelný\n"
       "(chyba čtení: bajt a hlášení systému; ověřování pokračuje dalším souborem). Nakonec souhrn.\n",
       "Návratový kód: 0 vše v pořádku, 1 něco se liší, 2 chyba, 130 zrušeno (Ctrl+C).\n",
       {formatOption({{"text", "druh TAB cesta, nakonec souhrn (výchozí)", "The default: kind, TAB, path a line, then the counts."},
                      {"json", "JSON Lines, souhrn na posledním řádku",
                       "JSON Lines, one object a file with the keys\n.BR kind \", \" path \", \" size \",\n"
                       "and for an unreadable file\n.BR offset \" and \" error ;\nthe last line is\n"
                       ".BR {\"summary\": {...}} ,\nthe count of each kind."}}),
        {"resume", 0, false, nullptr,
         "navázat na přerušené ověřování: přečtené soubory se nečtou znovu, výsledek je jako\n"
         "u nepřerušeného",
         nullptr,
         "Continue a verify that was stopped (Ctrl+C, a kill, \"Zrušit\"): the files it had read keep\n"
         "their findings and are not read again, and the report is that of an unbroken verify. The\n"
         "state of the last verify is kept as\n.IR NAME .cd.verify."},
        kHelpOption},
       {Completion::kCatalog, Completion::kDirectory}},
      {"diff",
       "změny mezi dvěma katalogy",
       "STARÝ.cd NOVÝ.cd",
       "\\fIOLD.cd\\fR \\fINEW.cd\\fR",
       "Co se změnilo mezi dvěma katalogy: přidáno, odebráno, změněno, přesunuto, jen atributy.\n",
       "Velikosti jsou dolních 32 bitů (soubory od 4 GiB se nerozliší).\n"
       "Návratový kód: 0 beze změn, 1 něco se změnilo, 2 chyba.\n",
       {formatOption({{"text", "souhrn a řádek na změnu (výchozí)"}, {"csv", "CSV (RFC 4180)"},
                      {"json", "JSON Lines, jedna změna na řádek"}},
                     kReportFormatsManual),
        kHelpOption},
       {Completion::kCatalogFile}},
      {"export",
       "katalog pro ncdu, gdu, QDirStat, Everything nebo jako CSV",
       "JMÉNO --format=FORMÁT [-o SOUBOR]",
       "\\fINAME\\fR \\fB\\-\\-format=\\fR\\fIFORMAT\\fR [\\fB\\-o\\fR \\fIFILE\\fR]",
       "Katalog JMÉNO pro jiný program, celý (i přes 80000 záznamů).\n",
       "Velikosti jsou dolních 32 bitů, jak je katalog zapisuje (modulo 4 GiB).\n"
       "Návratový kód: 0 hotovo, 2 chyba.\n",
       {formatOption(exportChoices()),
        {"output", 'o', true, "SOUBOR",
         "zapsat do souboru (celý, nebo vůbec); bez něj na standardní výstup; nikdy do katalogu poličky (*.cd) "
         "ani do souboru jen pro čtení",
         "FILE",
         "Write into FILE, which is replaced only when the export is complete (else: standard output); never a "
         "catalog's file in the shelf's folder, nor a read-only file.",
         {},
         Completion::kFile},
        {"archives", 0, false, nullptr, "i obsah archivů: za každým archivem složka ARCHIV.zip! s jeho položkami (ncdu, csv)",
         nullptr,
         "Also the members of the catalog's archives: after each archive, a folder named as the archive\nwith "
         "\\(lq!\\(rq after it that holds them (ncdu and csv only)."},
        kHelpOption},
       {Completion::kCatalog}},
      {"import",
       "katalog z exportu ncdu (ncdu -o)",
       "--name JMÉNO [--description TEXT] [--owner TEXT] [--force] SOUBOR",
       "\\fB\\-\\-name\\fR \\fINAME\\fR [\\fB\\-\\-description\\fR \\fITEXT\\fR] [\\fB\\-\\-owner\\fR "
       "\\fITEXT\\fR] [\\fB\\-\\-force\\fR] \\fIFILE\\fR",
       "Katalog JMÉNO.cd z exportu ncdu (ncdu -e -o SOUBOR, i zabalený gzipem).\n",
       "Soubor, který není export ncdu, nezapíše nic; starý katalog zůstane.\n"
       "Návratový kód: 0 hotovo, 2 chyba.\n",
       {{"name", 0, true, "JMÉNO", "jméno nového katalogu (existující odmítne, viz --force)", "NAME",
         "The new catalog's name (one of that name is refused, see --force)."},
        {"force", 0, false, nullptr, "nahradit existující katalog; nahrazený zůstane jako JMÉNO.cd.bak", nullptr,
         "Replace a catalog of that name; the replaced one is kept as NAME.cd.bak."},
        textOption("description", "popis (výchozí „ncdu: “ a prohledaná cesta)",
                   "The description (default: \\(lqncdu: \\(rq and the path ncdu scanned)."),
        textOption("owner", "vlastník (výchozí prázdný)", "The owner (default: none)."), kHelpOption},
       {Completion::kFile}},
      {"drives",
       "písmena jednotek a jejich přípojné body",
       "",
       "",
       "Písmena jednotek, která berou scan a update, jako je nabízí okno „Načti nové CD“:\n"
       "písmeno s dvojtečkou, přípojný bod, druh jednotky, jmenovka a UUID svazku oddělené\n"
       "tabulátorem (neznámé prázdné).\n",
       "Návratový kód: 0 vypsáno, 2 chyba.\n",
       {formatOption({{"text", "řádek na jednotku (výchozí)", "The default."},
                      {"json", "JSON Lines s klíči letter, mount_point, type, label, uuid",
                       "JSON Lines: one object a drive with the keys\n.BR letter \", \" mount_point \" (with\n"
                       ".B mount_point_bytes\nwhen the path is not UTF-8),\n.B type\n"
                       "(removable, fixed, remote, cdrom or ramdisk),\n.B label\n(with\n.B label_bytes\n"
                       "when it is not UTF-8) and\n.BR uuid ,\nthe volume's, empty where the system does not tell them."}}),
        kHelpOption},
       {}},
      {"watch",
       "čeká na připojené disky a načítá je (pro službu systemd)",
       "",
       "",
       "Běží, dokud ho neukončí Ctrl+C nebo SIGTERM, a načte každý disk, který se mezitím připojí,\n"
       "až je připojený a čitelný (složka, která na připojení teprve čeká, se nečte). Neznámý disk\n"
       "dostane nový katalog pojmenovaný podle disku; je-li to jméno už na poličce, „JMÉNO (2)“,\n"
       "„JMÉNO (3)“ ... Disky připojené před spuštěním zůstanou, jak jsou (ty načte scan).\n",
       "Návratový kód: 0 ukončeno signálem, 2 chyba.\n",
       {{"scan-new", 0, false, nullptr, "načíst neznámý disk do nového katalogu (výchozí)", nullptr,
         "Read a disc that no catalog knows into a new catalog (the default when neither this nor\n"
         ".B \\-\\-update\nis given). The catalog is named after the disc; when the shelf has a catalog of\n"
         "that name, the first free one of\n.IB NAME \" (2)\", \" NAME \" (3)\" ...\nis taken, so that two "
         "discs of one label get two catalogs."},
        {"update", 0, false, nullptr, "známý disk načíst znovu do jeho katalogu (jako update)", nullptr,
         "Read a disc that a catalog knows into that catalog again, as\n.B update\ndoes, and print the "
         "changes. Alone, it reads no unknown disc."},
        textOption("owner", "majitel nových katalogů", "The owner of the new catalogs."),
        kHelpOption},
       {}},
      {"card",
       "karta disku: jmenovka, UUID, kapacita, umístění, komu je půjčen",
       "NÁZEV [--set KLÍČ=HODNOTA]...",
       "\\fINAME\\fR [\\fB\\-\\-set\\fR \\fIKEY\\fR=\\fIVALUE\\fR]...",
       "Karta disku katalogu (NÁZEV.cd.card): co o svazku zjistilo poslední načtení (jmenovka, UUID,\n"
       "systém souborů, model a sériové číslo zařízení, kapacita a volné místo, kdy a jak dlouho\n"
       "se četlo, odkud, jakou verzí) a pole uživatele: umístění, komu a odkdy je půjčen, poznámka, štítky.\n",
       "Poškozená karta se přečte, kam to jde, a chyby se vypíšou na chybový výstup.\n"
       "Návratový kód: 0 vypsáno nebo změněno, 2 chyba.\n",
       {formatOption({{"text", "„Popisek: hodnota“ na řádek (výchozí)", "The default."},
                      {"json", "jeden objekt JSON",
                       "One JSON object with the keys\n.BR v \", \" name \", \" label \", \" uuid \", \" fstype \", \" model \", \" serial \",\n"
                       ".BR capacity \", \" free \" (bytes, null when unknown), \" scanned \" (UTC), \" scan_seconds \", \" source \", \" folder \",\n"
                       ".BR program \", \" location \", \" lent_to \", \" lent_since \", \" note \", \" tags \"\n"
                       "and\n.B other\n(an object of the keys the program does not know); a text that is not UTF-8 has\n"
                       "a\n.IB KEY _bytes\nkey beside it with its bytes in base64."}}),
        {"set", 0, true, "KLÍČ=HODNOTA",
         "změnit pole uživatele (location, lent-to, lent-since, note, tags; lze opakovat;\n"
         "prázdná HODNOTA pole vymaže); zapíše se pod zámkem katalogu",
         "KEY=VALUE",
         "Change a user's field of the card:\n.BR location \", \" lent-to \", \" lent-since \", \" note \" or \" tags .\n"
         "May be given more than once; an empty VALUE clears the field. The card is rewritten under the\n"
         "catalog's lock, every other line (comments, keys of later versions) kept in its place."},
        kHelpOption},
       {Completion::kCatalog}},
      {"which",
       "který katalog zná disk v přípojném bodě nebo jednotce",
       "PŘÍPOJNÝ_BOD|PÍSMENO",
       "\\fIMOUNTPOINT\\fR|\\fILETTER\\fR",
       "Katalogy, jejichž karta disku zná svazek, na kterém leží PŘÍPOJNÝ_BOD (nebo kořen jednotky\n"
       "PÍSMENO, jak je vypisuje drives): podle UUID, nemá-li ho svazek nebo karta, podle jmenovky a kapacity.\n"
       "Jeden název na řádek, v pořadí poličky.\n",
       "Návratový kód: 0 nalezen, 1 žádný katalog disk nezná, 2 chyba.\n",
       {kHelpOption},
       {Completion::kDirectory}},
  };
}

// "  -l, --limit N" padded to the column of the help texts.
std::string optionHead(const OptionRule &option) {
  // A letter makes "  -l, ", which is six characters; an option without one gets six blanks, so
  // that the long names of a list begin in one column. The first piece has to be a std::string,
  // since adding a char to a plain literal would move the pointer and not join the texts.
  std::string head = option.shortName != 0 ? std::string("  -") + option.shortName + ", " : std::string("      ");
  head += std::string("--") + option.longName;
  // The sign before the value tells the two sorts of options apart: "--format=FORMÁT" for a value
  // out of a list, "--limit N" for a free one. An option that takes a value but has no name for it
  // shows HODNOTA. A switch adds nothing, whatever its other fields hold.
  if (option.takesValue) head += (option.choices.empty() ? " " : "=") + std::string(option.value ? option.value : "HODNOTA");
  return head;
}

// Characters, not bytes: the heads hold Czech letters.
std::size_t shownWidth(const std::string &text) {
  std::size_t width = 0;
  // Each byte that does not continue a UTF-8 character counts one: continuation bytes have 10 as
  // their top bits, so masking with 0xC0 gives 0x80 for them. In "FORMÁT" the Á is C3 81; C3
  // counts and 81 does not, which makes 6 out of 7 bytes. Padding by size() would put the help one
  // column too far left for each such letter.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

}  // namespace

const std::vector<CommandDefinition> &commandDefinitions() {
  // A static inside a function is made at its first call and only once, also when threads meet
  // there. That call copies kHelpOption, a global of this file, so it should come after the
  // globals are set up, from main onwards and not from another global's initializer.
  static const std::vector<CommandDefinition> kDefinitions = makeDefinitions();
  return kDefinitions;
}

// A command asks for its entry by its own name as a literal, as runCard does with "card"; the name
// there and the one in the table have to be spelled alike.
const CommandDefinition &definitionOf(std::string_view name) {
  for (const CommandDefinition &command : commandDefinitions())
    if (name == command.name) return command;
  // A reference must refer to something, so a name that the table lacks gets the front entry,
  // list. The table is never empty, which front() requires.
  return commandDefinitions().front();
}

// These options stand apart from the table because they belong to no single command. The -h here
// has a rule of its own and not kHelpOption, as its help and manual text speak of the commands
// too.
const std::vector<OptionRule> &commonOptions() {
  // Kept once for the run, like the definitions. The row of -C writes an empty list of choices to
  // reach the completion field, as catalogOption does, while the other two rows stop at the manual
  // text and take the defaults for the rest.
  static const std::vector<OptionRule> kOptions = {
      {"directory", 'C', true, "SLOŽKA", "katalogy této složky místo pracovní složky", "DIR",
       "Change to DIR before anything else: the shelf is DIR's catalogs, and every relative path given\nto a "
       "subcommand (a drive, a folder, an export's or an import's file, diff's catalog files) is\nread from DIR.",
       {}, Completion::kDirectory},
      {"help", 'h', false, nullptr, "tato nápověda; PŘÍKAZ --help: nápověda příkazu", nullptr,
       "Print the commands and the common options, and exit.\n.B diskarta-cli\n.I COMMAND\n.B \\-\\-help\nprints the "
       "help of one subcommand."},
      {"version", 'V', false, nullptr, "verze programu", nullptr, "Print the version, and exit."},
  };
  return kOptions;
}

// Lays out a list of options in two columns. Each option gives its head, then its help from column
// 24, then a line for each choice below it. The result ends in a line break, or is empty for an
// empty list; helpOf counts on that break when it puts a blank line before the footer.
std::string optionLines(const std::vector<OptionRule> &options) {
  // The column where the help begins, counted from 0. A change moves the choices with it, as their
  // two columns are given as kColumn + 2 and kColumn + 18. It also sets the room for heads: one of
  // at most kColumn - 2 characters fits beside its help.
  constexpr std::size_t kColumn = 24;
  std::string text;
  for (const OptionRule &option : options) {
    std::string head = optionHead(option);
    // The help may be null, which a std::string must not be made from; it becomes an empty text,
    // and the head stands alone with its padding.
    const std::string help = option.help ? option.help : "";
    // At least two blanks part head and help. "  -l, --limit N" is 15 characters wide, 15 + 2 fits
    // in 24, and 9 blanks follow. "      --description TEXT" is 24 wide, 26 does not fit, so the
    // help starts on the next line after 24 blanks. The test also guards the subtraction: kColumn
    // - shownWidth(head) is unsigned and would wrap round to a huge number for a head wider than
    // 24.
    head += shownWidth(head) + 2 <= kColumn ? std::string(kColumn - shownWidth(head), ' ')
                                             : "\n" + std::string(kColumn, ' ');
    std::string indented;
    // The help is passed on byte by byte, which leaves Czech letters whole, as no byte of a longer
    // UTF-8 sequence equals a line break. After a break come 24 blanks, which puts the second line
    // under the first, as in the two-line help of --checksums. A help should not end in a break
    // itself, or a line of blanks would follow.
    for (const char c : help) indented += c == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, c);
    // Every option ends its line here, before its choices, so a help that leads into choices can
    // end in a colon, as "formát výstupu:" does.
    text += head + indented + "\n";
    for (const Choice &choice : option.choices) {
      std::string line = std::string(kColumn + 2, ' ') + choice.name;
      // The explanations of the choices start at column 42. "tsv" after 26 blanks makes 29, so 13
      // blanks follow; a name of 16 characters or more, which reaches the column, gets one blank
      // and its explanation starts later. The width is taken in bytes, which equals characters as
      // long as the names are plain ASCII. A choice without help ends after its name, with no
      // blanks trailing.
      if (choice.help) line += std::string(line.size() < kColumn + 18 ? kColumn + 18 - line.size() : 1, ' ') + choice.help;
      text += line + "\n";
    }
  }
  return text;
}

std::string helpOf(const CommandDefinition &command) {
  std::string text = std::string("Použití: diskarta-cli ") + command.name + " [PŘEPÍNAČE]";
  // Commands without operands, such as list and watch, carry "" here; nullptr would be read
  // through by this test. Leaving the blank out as well keeps their usage line from ending in one.
  if (*command.operands != '\0') text += std::string(" ") + command.operands;
  // The first break ends the usage line and the intro brings its own, so the second one makes the
  // blank line before the options. An intro stored without its final break would lose that blank
  // line.
  text += std::string("\n") + command.intro + "\n" + optionLines(command.options);
  // The option lines end in a break already, so this one leaves a blank line before the footer. A
  // command with an empty footer gets none, and its help ends with the options.
  if (*command.footer != '\0') text += std::string("\n") + command.footer;
  return text;
}

}  // namespace cli

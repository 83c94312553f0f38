// Shared by the benchmarks: a generator of large libraries built through the
// library's own insert and store code, and small timing helpers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "intake/image_encode.h"
#include "intake/thumbnail.h"
#include "library/captures.h"
#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"
#include "library/sidecar.h"

namespace velmora::bench {

// A function-local static, built on the first call and returned by reference. Each capture's
// window title joins one word from this list with one from japanese_words(), and the in-time shape
// builds its text lines from the same two lists.
inline const std::vector<std::string>& english_words() {
  static const std::vector<std::string> w = {
      "invoice", "meeting", "project", "release", "budget", "customer", "server", "deploy", "error", "report",
      "schedule", "update", "design", "review", "network", "database", "payment", "account", "document",
      "settings", "window", "browser", "terminal", "message", "summary", "contract", "version", "feature",
      "analysis", "quarter", "revenue", "support", "ticket", "kernel", "monitor", "screenshot", "library",
      "search", "capture", "backup"};
  return w;
}

// The Japanese half of the titles and of the in-time shape's text. Words are drawn by rng() %
// size, so each is about equally likely.
inline const std::vector<std::string>& japanese_words() {
  static const std::vector<std::string> w = {
      "請求書", "会議", "資料", "予定", "確認", "設定", "更新", "検索", "画面", "保存", "報告書", "見積もり",
      "契約書", "担当者", "締め切り", "議事録", "売上", "顧客", "問い合わせ", "申請", "承認", "支払い",
      "エラー", "サーバー", "デプロイ", "リリース", "スクリーンショット", "ブラウザ", "ターミナル", "メッセージ"};
  return w;
}

// Drawn uniformly for every capture that is not marked as an import.
inline const std::vector<std::string>& app_names() {
  static const std::vector<std::string> a = {"chrome", "firefox", "code", "slack", "terminal", "excel",
                                             "outlook", "notion", "figma", "zoom", "teams", "explorer"};
  return a;
}

// A rare word appears in about one capture in 5000.
inline const std::string kRareWord = "zephyrquartz";

// The shapes of library the benchmarks run on.
enum class Shape {
  // Filled by screen captures over time: ids and times rise together, a
  // small vocabulary, about 1,000 characters of text per capture.
  kInTimeOrder,
  // Filled mostly by imports of old files: times unrelated to ids (some
  // equal), screens full of text (about 1,500 characters per capture) in
  // several languages with words from very common to rare.
  kImported,
};

// The planted words of the imported shape: how often each appears, so that
// the benchmark's cases have known frequencies. No vocabulary word holds one.
struct PlantedWord {
  // Matched as a substring against vocabulary words in without_planted, and appended as it stands
  // to a line of screen text.
  const char* word;
  double share;  // of the captures whose text holds it
};
// Each share is tested on its own, once per imported capture. About one capture in three holds
// "invoice", and about 20 in 100,000 hold the rare word. One capture can hold several planted
// words.
inline const std::vector<PlantedWord>& planted_words() {
  static const std::vector<PlantedWord> w = {
      {"invoice", 1.0 / 3},         // common word
      {"請求書", 1.0 / 3},          // common Japanese word (three characters)
      {"会議", 1.0 / 3},            // common two-character word (substring path)
      {"quarterly", 1.0 / 20},      // medium word
      {"稟議", 1.0 / 200},          // rarer two-character word
      {"zephyrquartz", 1.0 / 5000}  // rare word
  };
  return w;
}
// Follows a planted "invoice" this often, making the phrase "invoice total".
inline constexpr double kPhraseShare = 0.3;

// The knobs of generate_library. The defaults give the in-time shape with 100,000 captures.
struct GenerateOptions {
  // Sets the number of rows inserted and the length of the time array shuffled for imports.
  int captures = 100000;
  // Read only by the in-time shape. Imported text is sized by character count instead.
  int lines_per_capture = 25;
  // Each share is a probability with its own unit(rng) draw per capture, so the counts come near
  // share × captures but not exactly to it.
  double trashed_share = 0.05;
  double favorite_share = 0.03;
  double tagged_share = 0.10;
  // Seeds the row generator and, through a separate generator, the thumbnail variants. The same
  // seed and options give the same library.
  uint32_t seed = 42;
  // Only kImported changes the times, titles and text. Any other value takes the in-time paths.
  Shape shape = Shape::kInTimeOrder;
  // Sidecar files, which the search and thumbnail figures do not need, cost
  // two synced writes per capture.
  bool sidecars = true;
};

namespace detail {

// Ordered by rank, because ZipfPick gives index 0 the largest weight. "the" (weight 1) comes up
// about as often as the next three words together (1/2 + 1/3 + 1/4).
inline const std::vector<std::string>& latin_vocabulary() {
  // English first (the most frequent when drawn by rank), then German,
  // French and Spanish words, and the tokens screens are full of.
  static const std::vector<std::string> w = {
      "the", "and", "to", "of", "a", "in", "is", "for", "on", "with", "you", "this", "that", "it", "be", "are",
      "from", "at", "or", "by", "your", "not", "have", "all", "new", "more", "an", "was", "we", "will", "can",
      "about", "if", "my", "has", "but", "our", "one", "other", "do", "no", "time", "they", "he", "up", "may",
      "what", "which", "their", "out", "use", "any", "there", "see", "only", "so", "his", "when", "here",
      "who", "also", "now", "help", "get", "view", "online", "first", "been", "would", "how", "were", "me",
      "some", "these", "click", "its", "like", "service", "than", "find", "price", "date", "back", "top",
      "people", "had", "list", "name", "just", "over", "state", "year", "day", "into", "email", "two",
      "health", "world", "next", "used", "go", "work", "last", "most", "products", "music", "buy", "data",
      "make", "them", "should", "product", "system", "post", "her", "city", "add", "policy", "number",
      "such", "please", "available", "copyright", "support", "message", "after", "best", "software", "then",
      "jan", "good", "video", "well", "where", "info", "rights", "public", "books", "high", "school",
      "through", "each", "links", "she", "review", "years", "order", "very", "privacy", "book", "items",
      "company", "read", "group", "need", "many", "user", "said", "does", "set", "under", "general",
      "research", "university", "mail", "full", "map", "reviews", "program", "life", "know", "games",
      "way", "days", "management", "part", "could", "great", "united", "hotel", "real", "item", "center",
      "store", "travel", "comments", "made", "development", "report", "off", "member", "details", "line",
      "terms", "before", "did", "send", "right", "type", "because", "local", "those", "using", "results",
      "office", "education", "national", "car", "design", "take", "posted", "internet", "address",
      "community", "within", "states", "area", "want", "phone", "shipping", "reserved", "subject",
      "between", "forum", "family", "long", "based", "code", "show", "even", "black", "check", "special",
      "prices", "website", "index", "being", "women", "much", "sign", "file", "link", "open", "today",
      "technology", "south", "case", "project", "same", "pages", "version", "section", "own", "found",
      "sports", "house", "related", "security", "both", "county", "american", "photo", "game", "members",
      "power", "while", "care", "network", "down", "computer", "systems", "three", "total", "place",
      "following", "download", "without", "per", "access", "think", "north", "resources", "current",
      "posts", "media", "law", "control", "water", "history", "pictures", "size", "art", "personal",
      "since", "including", "guide", "shop", "directory", "board", "location", "change", "white", "text",
      "small", "rating", "rate", "government", "children", "during", "return", "students", "shopping",
      "account", "times", "sites", "level", "digital", "profile", "previous", "form", "events", "love",
      "old", "main", "call", "hours", "image", "department", "title", "description", "non", "insurance",
      "another", "why", "shall", "property", "class", "still", "money", "quality", "every", "listing",
      "content", "country", "private", "little", "visit", "save", "tools", "low", "reply", "customer",
      "compare", "movies", "include", "college", "value", "article", "provide", "source", "author",
      "different", "press", "learn", "sale", "around", "print", "course", "job", "canada", "process",
      "teen", "room", "stock", "training", "too", "credit", "point", "join", "science", "men", "categories",
      "advanced", "west", "sales", "look", "english", "left", "team", "estate", "box", "conditions",
      "select", "windows", "photos", "thread", "week", "category", "note", "live", "large", "gallery",
      "table", "register", "however", "june", "october", "november", "market", "library", "really",
      "action", "start", "series", "model", "features", "air", "industry", "plan", "human", "provided",
      "yes", "required", "second", "hot", "accessories", "cost", "movie", "forums", "march", "september",
      "better", "say", "questions", "july", "going", "medical", "test", "friend", "come", "server", "study",
      "application", "cart", "staff", "articles", "feedback", "again", "play", "looking", "issues", "april",
      "never", "users", "complete", "street", "topic", "comment", "financial", "things", "working",
      "against", "standard", "tax", "person", "below", "mobile", "less", "got", "blog", "party", "payment",
      "equipment", "login", "student", "let", "programs", "offers", "legal", "above", "recent", "park",
      "stores", "side", "act", "problem", "red", "give", "memory", "performance", "social", "august",
      "quote", "language", "story", "sell", "options", "experience", "rates", "create", "key", "body",
      "young", "america", "important", "field", "few", "east", "paper", "single", "age", "activities",
      "club", "example", "girls", "additional", "password", "latest", "something", "road", "gift",
      "question", "changes", "night", "hard", "texas", "pay", "four", "poker", "status", "browse", "issue",
      "range", "building", "seller", "court", "february", "always", "result", "audio", "light", "write",
      "war", "offer", "blue", "groups", "easy", "given", "files", "event", "release", "analysis", "request",
      "china", "making", "picture", "needs", "possible", "might", "professional", "yet", "month", "major",
      "star", "areas", "future", "space", "committee", "hand", "sun", "cards", "problems", "london",
      "washington", "meeting", "become", "interest", "child", "keep", "enter", "share", "similar",
      "garden", "schools", "million", "added", "reference", "companies", "listed", "baby", "learning",
      "energy", "run", "delivery", "net", "popular", "term", "film", "stories", "put", "computers",
      "journal", "reports", "try", "welcome", "central", "images", "president", "notice", "god",
      "original", "head", "radio", "until", "cell", "color", "self", "council", "away", "includes",
      "track", "australia", "discussion", "archive", "once", "others", "entertainment", "agreement",
      "format", "least", "society", "months", "log", "safety", "friends", "sure", "trade", "edition",
      "cars", "messages", "marketing", "tell", "further", "updated", "association", "able", "having",
      "provides", "david", "fun", "already", "green", "studies", "close", "common", "drive", "specific",
      "several", "gold", "feb", "living", "collection", "called", "short", "arts", "lot", "ask", "display",
      "limited", "powered", "solutions", "means", "director", "daily", "beach", "past", "natural",
      "whether", "due", "electronics", "five", "upon", "period", "planning", "database", "says",
      "official", "weather", "mar", "land", "average", "done", "technical", "window", "france", "pro",
      "region", "island", "record", "direct", "microsoft", "conference", "environment", "records",
      "district", "calendar", "costs", "style", "url", "front", "statement", "update", "parts", "aug",
      "ever", "downloads", "early", "miles", "sound", "resource", "present", "applications", "either",
      "ago", "document", "word", "works", "material", "bill", "apr", "written", "talk", "federal",
      "hosting", "rules", "final", "adult", "tickets", "thing", "centre", "requirements", "via", "cheap",
      "kids", "finance", "true", "minutes", "else", "mark", "third", "rock", "gifts", "europe", "reading",
      "topics", "bad", "individual", "tips", "plus", "auto", "cover", "usually", "edit", "together",
      "videos", "percent", "fast", "function", "fact", "unit", "getting", "global", "tech", "meet", "far",
      "economic", "player", "projects", "lyrics", "often", "subscribe", "submit", "germany", "amount",
      "watch", "included", "feel", "though", "bank", "risk", "thanks", "everything", "deals", "various",
      "words", "linux", "production", "commercial", "james", "weight", "town", "heart", "advertising",
      "received", "choose", "treatment", "newsletter", "archives", "points", "knowledge", "magazine",
      "error", "camera", "girl", "currently", "construction", "toys", "registered", "clear", "golf",
      "receive", "domain", "methods", "chapter", "makes", "protection", "policies", "loan", "wide",
      "beauty", "manager", "india", "position", "taken", "sort", "listings", "models", "michael", "known",
      "half", "cases", "step", "engineering", "florida", "simple", "quick", "none", "wireless", "license",
      "paul", "friday", "lake", "whole", "annual", "published", "later", "basic", "sony", "shows",
      "corporate", "google", "church", "method", "purchase", "customers", "active", "response",
      "practice", "hardware", "figure", "materials", "fire", "holiday", "chat", "enough", "designed",
      "along", "among", "death", "writing", "speed", "html", "countries", "loss", "face", "brand",
      "discount", "higher", "effects", "created", "remember", "standards", "oil", "bit", "yellow",
      "political", "increase", "advertise", "kingdom", "base", "near", "environmental", "thought",
      "stuff", "french", "storage", "japan", "doing", "loans", "shoes", "entry", "stay", "nature",
      "orders", "availability", "africa", "summary", "turn", "mean", "growth", "notes", "agency", "king",
      "monday", "european", "activity", "copy", "although", "drug", "pics", "western", "income", "force",
      "cash", "employment", "overall", "bay", "river", "commission", "package", "contents", "seen",
      "players", "engine", "port", "album", "regional", "stop", "supplies", "started", "administration",
      "bar", "institute", "views", "plans", "double", "dog", "build", "screen", "exchange", "types",
      "soon", "sponsored", "lines", "electronic", "continue", "across", "benefits", "needed", "season",
      "apply", "someone", "held", "anything", "printer", "condition", "effective", "believe",
      "organization", "effect", "asked", "eur", "mind", "sunday", "selection", "casino", "pdf", "lost",
      "tour", "menu", "volume", "cross", "anyone", "mortgage", "hope", "silver", "corporation", "wish",
      "inside", "solution", "mature", "role", "rather", "weeks", "addition", "came", "supply", "nothing",
      "certain", "usr", "executive", "running", "lower", "necessary", "union", "jewelry", "according",
      "clothing", "mon", "com", "particular", "fine", "names", "robert", "homepage", "hour", "gas",
      "skills", "six", "bush", "islands", "advice", "career", "military", "rental", "decision", "leave",
      "british", "teens", "pre", "huge", "sat", "woman", "facilities", "zip", "bid", "kind", "sellers",
      "middle", "move", "cable", "opportunities", "taking", "values", "division", "coming", "tuesday",
      "object", "lesbian", "appropriate", "machine", "logo", "length", "actually", "nice", "score",
      "statistics", "client", "returns", "capital", "follow", "sample", "investment", "sent", "shown",
      "saturday", "christmas", "england", "culture", "band", "flash", "lead", "george", "choice",
      "went", "starting", "registration", "fri", "thursday", "courses", "consumer", "airport",
      "foreign", "artist", "outside", "furniture", "levels", "channel", "letter", "mode", "phones",
      "ideas", "wednesday", "structure", "fund", "summer", "allow", "degree", "contract", "button",
      "releases", "wed", "homes", "super", "male", "matter", "custom", "virginia", "almost", "took",
      "located", "multiple", "asian", "distribution", "editor", "inn", "industrial", "cause",
      "potential", "song", "cnet", "ltd", "los", "focus", "late", "fall", "featured", "idea", "rooms",
      "female", "responsible", "inc", "communications", "win", "associated", "thomas", "primary",
      "cancer", "numbers", "reason", "tool", "browser", "spring", "foundation", "answer", "voice",
      "friendly", "schedule", "documents", "communication", "purpose", "feature", "bed", "comes",
      "police", "everyone", "independent", "approach", "cameras", "brown", "physical", "operating",
      "hill", "maps", "medicine", "deal", "hold", "ratings", "chicago", "forms", "glass", "happy",
      "smith", "wanted", "developed", "thank", "safe", "unique", "survey", "prior", "telephone",
      "sport", "ready", "feed", "animal", "sources", "mexico", "population", "regular", "secure",
      "navigation", "operations", "therefore", "simply", "evidence", "station", "christian", "round",
      "paypal", "favorite", "understand", "option", "master", "valley", "recently", "probably",
      "thu", "rentals", "sea", "built", "publications", "blood", "cut", "worldwide", "improve",
      "connection", "publisher", "hall", "larger", "anti", "networks", "earth", "parents", "nokia",
      "impact", "transfer", "introduction", "kitchen", "strong", "tel", "carolina", "wedding",
      "properties", "hospital", "ground", "overview", "ship", "accommodation", "owners", "disease",
      "excellent", "paid", "italy", "perfect", "hair", "opportunity", "kit", "classic", "basis",
      "command", "cities", "william", "express", "anal", "award", "distance", "tree", "peter",
      "assessment", "ensure", "thus", "wall", "involved", "extra", "especially", "interface",
      "partners", "budget", "rated", "guides", "success", "maximum", "operation", "existing", "quite",
      "selected", "boy", "amazon", "patients", "restaurants", "beautiful", "warning", "wine",
      "locations", "horse", "vote", "forward", "flowers", "stars", "significant", "lists", "technologies",
      "owner", "retail", "animals", "useful", "directly", "manufacturer", "ways", "est", "son",
      "providing", "rule", "mac", "housing", "takes", "bring", "catalog", "searches", "max", "trying",
      "mother", "authority", "considered", "told", "traffic", "programme", "joined", "input", "strategy",
      "feet", "agent", "valid", "bin", "modern", "senior", "ireland", "teaching", "door", "grand",
      "testing", "trial", "charge", "units", "instead", "canadian", "cool", "normal", "wrote",
      "enterprise", "ships", "entire", "educational", "leading", "metal", "positive", "fitness",
      "chinese", "opinion", "asia", "football", "abstract", "uses", "output", "funds", "greater",
      "likely", "develop", "employees", "artists", "alternative", "processing", "responsibility",
      "resolution", "java", "guest", "seems", "publication", "pass", "relations", "trust", "van",
      "contains", "session", "multi", "photography", "republic", "fees", "components", "vacation",
      "century", "academic", "assistance", "completed", "skin", "graphics", "indian", "prev", "ads",
      "mary", "expected", "ring", "grade", "dating", "pacific", "mountain", "organizations", "pop",
      "filter", "mailing", "vehicle", "longer", "consider", "int", "northern", "behind", "panel",
      "floor", "german", "buying", "match", "proposed", "default", "require", "iraq", "boys", "outdoor",
      "deep", "morning", "otherwise", "allows", "rest", "protein", "plant", "reported", "hit",
      "transportation", "pool", "mini", "politics", "partner", "disclaimer", "authors", "boards",
      "faculty", "parties", "fish", "membership", "mission", "eye", "string", "sense", "modified",
      "pack", "released", "stage", "internal", "goods", "recommended", "born", "unless", "richard",
      "detailed", "japanese", "race", "approved", "background", "target", "except", "character",
      "maintenance", "ability", "maybe", "functions", "moving", "brands", "places", "php", "pretty",
      "trademarks", "phentermine", "spain", "southern", "yourself", "etc", "winter", "battery", "youth",
      "pressure", "submitted", "boston", "debt", "keywords", "medium", "television", "interested",
      "core", "break", "purposes", "throughout", "sets", "dance", "wood", "itself", "defined",
      "papers", "playing", "awards", "fee", "studio", "reader", "virtual", "device", "established",
      "answers", "rent", "remote", "dark", "programming", "external", "apple", "regarding",
      "instructions", "min", "offered", "theory", "enjoy", "remove", "aid", "surface", "minimum",
      "visual", "host", "variety", "teachers", "martin", "manual", "block", "subjects", "agents",
      "increased", "repair", "fair", "civil", "steel", "understanding", "songs", "fixed", "wrong",
      "beginning", "hands", "associates", "finally", "updates", "desktop", "classes", "paris", "ohio",
      "gets", "sector", "capacity", "requires", "jersey", "fat", "fully", "father", "electric",
      "saw", "instruments", "quotes", "officer", "driver", "businesses", "dead", "respect", "unknown",
      "specified", "restaurant", "mike", "trip", "pst", "worth", "procedures", "poor", "teacher",
      "eyes", "relationship", "workers", "farm", "georgia", "peace", "traditional", "campus", "tom",
      "showing", "creative", "coast", "benefit", "progress", "funding", "devices", "lord", "grant",
      "sub", "agree", "fiction", "hear", "sometimes", "watches", "careers", "beyond", "goes",
      "families", "led", "museum", "themselves", "fan", "transport", "interesting", "blogs", "wife",
      "evaluation", "accepted", "former", "implementation", "ten", "hits", "zone", "complex", "cat",
      "galleries", "references", "die", "presented", "jack", "flat", "flow", "agencies", "literature",
      "respective", "parent", "spanish", "michigan", "columbia", "setting", "scale", "stand", "economy",
      "highest", "helpful", "monthly", "critical", "frame", "musical", "definition", "secretary",
      "angeles", "networking", "path", "australian", "employee", "chief", "gives", "bottom",
      "magazines", "packages", "detail", "francisco", "laws", "changed", "pet", "heard", "begin",
      "individuals", "colorado", "royal", "clean", "switch", "russian", "largest", "african", "guy",
      "titles", "relevant", "guidelines", "justice", "connect", "bible", "dev", "cup", "basket",
      "applied", "weekly", "vol", "installation", "described", "demand", "suite", "vegas", "square",
      "chris", "attention", "advance", "skip", "diet", "army", "auction", "gear", "lee", "difference",
      "allowed", "correct", "charles", "nation", "selling", "lots", "piece", "sheet", "firm", "seven",
      "older", "illinois", "regulations", "elements", "species", "jump", "cells", "module", "resort",
      "facility", "random", "pricing", "dvds", "certificate", "minister", "motion", "looks", "fashion",
      "directions", "visitors", "documentation", "monitor", "trading", "forest", "calls", "whose",
      "coverage", "couple", "giving", "chance", "vision", "ball", "ending", "clients", "actions",
      "listen", "discuss", "accept", "automotive", "naked", "goal", "successful", "sold", "wind",
      "communities", "clinical", "situation", "sciences", "markets", "lowest", "highly", "publishing",
      "appear", "emergency", "developing", "lives", "currency", "leather", "determine", "temperature",
      "palm", "announcements", "patient", "actual", "historical", "stone", "bob", "commerce",
      "ringtones", "perhaps", "persons", "difficult", "scientific", "satellite", "fit", "tests",
      "village", "accounts", "amateur", "met", "pain", "xbox", "particularly", "factors", "coffee",
      "settings", "buyer", "cultural", "steve", "easily", "oral", "ford", "poster", "edge",
      "functional", "root", "closed", "holidays", "ice", "pink", "zealand", "balance", "monitoring",
      "graduate", "replies", "shot", "architecture", "initial", "label", "thinking", "scott",
      "rechnung", "besprechung", "bericht", "zahlung", "kunde", "vertrag", "einstellungen",
      "datei", "fenster", "suche", "speichern", "bitte", "danke", "heute", "morgen", "projekt",
      "anfrage", "angebot", "lieferung", "termin", "mitarbeiter", "abteilung", "geschäft", "größe",
      "facture", "réunion", "rapport", "paiement", "client", "contrat", "paramètres", "fichier",
      "fenêtre", "recherche", "enregistrer", "merci", "aujourd'hui", "demain", "projet", "demande",
      "offre", "livraison", "rendez-vous", "équipe", "société", "année", "très", "déjà",
      "factura", "reunión", "informe", "pago", "cliente", "contrato", "configuración", "archivo",
      "ventana", "búsqueda", "guardar", "gracias", "hoy", "mañana", "proyecto", "solicitud",
      "oferta", "entrega", "cita", "equipo", "empresa", "año", "también", "número",
      "https://", ".com/", "index.html", "main.cpp", "README.md", "127.0.0.1", "localhost:8080",
      "user@example.org", "2023-04-17", "14:32", "¥12,800", "$1,299.00", "€45,90", "v2.3.1",
      "#4521", "TODO:", "ERROR", "WARN", "INFO", "null", "true", "false", "return", "const",
      "function()", "std::vector", "SELECT", "FROM", "WHERE", "git", "commit", "merge", "branch"};
  return w;
}

// The same rank ordering as the Latin list, so the particles at the front get the largest weights.
inline const std::vector<std::string>& japanese_vocabulary() {
  // Particles and common words first, then nouns of office screens.
  static const std::vector<std::string> w = {
      "の", "に", "は", "を", "が", "と", "で", "た", "し", "て", "です", "ます", "から", "まで", "より",
      "こと", "もの", "この", "その", "ください", "ありがとうございます", "よろしくお願いします",
      "お知らせ", "ログイン", "ホーム", "メニュー", "設定", "確認", "更新", "検索", "画面", "保存", "削除",
      "編集", "表示", "追加", "送信", "返信", "転送", "印刷", "共有", "ダウンロード", "アップロード",
      "資料", "予定", "報告書", "見積もり", "契約書", "担当者", "締め切り", "議事録", "売上", "顧客",
      "問い合わせ", "申請", "承認", "支払い", "エラー", "サーバー", "デプロイ", "リリース",
      "スクリーンショット", "ブラウザ", "ターミナル", "メッセージ", "東京", "大阪", "名古屋", "福岡",
      "札幌", "株式会社", "部長", "課長", "営業部", "開発部", "人事部", "経理", "総務", "本日", "明日",
      "昨日", "今週", "来週", "先月", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "午前", "午後",
      "時間", "場所", "金額", "合計", "税込", "円", "件", "名前", "住所", "電話番号", "メールアドレス",
      "パスワード", "ユーザー", "アカウント", "プロフィール", "ニュース", "天気", "地図", "写真", "動画",
      "音楽", "ゲーム", "ショッピング", "カート", "注文", "配送", "在庫", "商品", "価格", "割引",
      "キャンペーン", "ポイント", "クーポン", "レビュー", "評価", "コメント", "いいね", "フォロー",
      "通知", "カレンダー", "タスク", "プロジェクト", "チーム", "メンバー", "ファイル", "フォルダ",
      "ドキュメント", "スプレッドシート", "プレゼンテーション", "データベース", "ネットワーク",
      "セキュリティ", "バックアップ", "インストール", "アップデート", "バージョン", "ライセンス",
      "利用規約", "プライバシー", "お客様", "サポート", "ヘルプ", "よくある質問", "製品", "サービス",
      "開発", "テスト", "本番環境", "障害", "対応", "完了", "未対応", "進捗", "目標", "結果", "分析",
      "改善", "提案", "検討", "決定", "実施", "準備", "連絡", "相談", "依頼", "回答", "質問"};
  return w;
}

// Draws vocabulary ranks with weights 1/(rank+1): a few words on nearly
// every screen, most words on few.
class ZipfPick {
 public:
  // Stores the running sums of 1/(i+1); for n = 3 they are 1, 1.5 and about 1.833. operator()
  // reads the last sum, so n must be at least one.
  explicit ZipfPick(size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) cumulative_.push_back(sum += 1.0 / static_cast<double>(i + 1));
  }
  size_t operator()(std::mt19937& rng) const {
    // Draws a point uniformly below the total weight. lower_bound then returns the first rank
    // whose running sum reaches it. With the sums above, a draw of 1.2 gives rank 1, and rank 0
    // wins with probability 1/1.833, about 0.55.
    std::uniform_real_distribution<double> pick(0, cumulative_.back());
    return static_cast<size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), pick(rng)) -
                               cumulative_.begin());
  }

 private:
  std::vector<double> cumulative_;
};

// Counts Unicode scalars in UTF-8 by skipping continuation bytes (those of the form 10xxxxxx).
// "請求書" is nine bytes but three scalars, and ASCII counts one per byte.
inline size_t scalar_count(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

// The vocabulary without any word that holds a planted word (as the index
// and LIKE match substrings, such a word would raise its frequency).
inline std::vector<std::string> without_planted(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const auto& word : words) {
    bool holds = false;
    // A word is dropped when any planted word occurs anywhere inside it. So an exact match goes,
    // and so does a longer word that contains a planted word.
    for (const auto& p : planted_words()) holds = holds || word.find(p.word) != std::string::npos;
    if (!holds) kept.push_back(word);
  }
  return kept;
}

// About 1,500 characters of screen text in lines of up to about 60, half
// of the screens mostly Japanese; planted words go into random lines.
inline std::vector<std::string> imported_screen_text(std::mt19937& rng) {
  // These lists and their pickers are statics, filtered and built on the first call and then
  // shared by every later screen.
  static const std::vector<std::string> latin = without_planted(latin_vocabulary());
  static const std::vector<std::string> japanese = without_planted(japanese_vocabulary());
  static const ZipfPick pick_latin(latin.size());
  static const ZipfPick pick_japanese(japanese.size());
  std::uniform_real_distribution<double> unit(0, 1);
  // Chosen once per screen: half the screens have 70 % Japanese lines, and the other half have 15
  // %.
  const double japanese_share = unit(rng) < 0.5 ? 0.7 : 0.15;
  std::vector<std::string> lines;
  size_t chars = 0;
  while (chars < 1500) {
    std::string line;
    const bool in_japanese = unit(rng) < japanese_share;
    // The target width in scalars is 10 to 34 for a Japanese line and 20 to 69 for a Latin one.
    // The loop below stops only once the width is reached, so a line can run past it by up to one
    // word.
    const size_t width = in_japanese ? 10 + rng() % 25 : 20 + rng() % 50;
    size_t line_chars = 0;
    while (line_chars < width) {
      const std::string& word = in_japanese ? japanese[pick_japanese(rng)] : latin[pick_latin(rng)];
      // Latin words are separated by one space, which counts as a scalar. Japanese words are run
      // together, as the script is written.
      if (!line.empty() && !in_japanese) {
        line += ' ';
        ++line_chars;
      }
      line += word;
      line_chars += scalar_count(word);
    }
    // The +1 stands for the line break. The screen ends once text plus breaks reach 1,500; with
    // 25-scalar lines, that is after 58 lines.
    chars += line_chars + 1;
    lines.push_back(std::move(line));
  }
  // Planting happens after the text is complete. So planted words never count toward the 1,500
  // characters, and each one costs its own unit(rng) draw whether or not it is planted.
  for (const auto& p : planted_words()) {
    if (unit(rng) >= p.share) continue;
    // lines is never empty here, because the building loop above runs at least once.
    std::string& line = lines[rng() % lines.size()];
    std::string word = p.word;
    // About 30 % of planted "invoice"s become "invoice total", so the phrase appears in roughly
    // one capture in ten.
    if (word == "invoice" && unit(rng) < kPhraseShare) word += " total";
    // A word whose first byte is ASCII gets a leading space so it stays a separate token. A word
    // starting with a non-ASCII byte, as the Japanese ones do, is joined straight onto the line.
    line += (static_cast<unsigned char>(word[0]) < 0x80 ? " " : "") + word;
  }
  return lines;
}

// Picks one of three file-name patterns with rng() % 3. Two of them print created_at as a date and
// time, so captures that share a time can share a name.
inline std::string imported_file_name(std::mt19937& rng, int64_t created_at) {
  char name[96];
  const time_t t = static_cast<time_t>(created_at);
  struct tm tm {};
  // gmtime_r breaks the time down in UTC, so the names do not depend on the time zone of the
  // machine running the bench.
  gmtime_r(&t, &tm);
  switch (rng() % 3) {
    case 0:
      std::snprintf(name, sizeof name, "Screenshot %04d-%02d-%02d at %02d.%02d.%02d.png", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
      break;
    case 1:
      // A four-digit number from 0000 to 9999, unrelated to the time, so these names repeat across
      // a large library.
      std::snprintf(name, sizeof name, "IMG_%04u.PNG", static_cast<unsigned>(rng() % 10000));
      break;
    default:
      std::snprintf(name, sizeof name, "スクリーンショット %04d-%02d-%02d %02d%02d%02d.png", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  return name;
}

// A file whose content matters to no figure: written without the synced
// steps of the library's own file store.
inline void write_unsynced(const std::string& path, const std::string& bytes) {
  // This overload of create_directories throws on failure rather than returning an error code.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Fills the rectangle (clipped to the image) with one opaque colour.
inline void fill_rect(RgbaImage& image, int x, int y, int w, int h, uint32_t rgb) {
  // Clips the rectangle to the image. With x = -10 and w = 30, columns 0 to 19 are painted. A
  // rectangle wholly outside the image, or with w or h at most zero, leaves x1 <= x0 or y1 <= y0
  // and paints nothing.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(static_cast<int>(image.width), x + w), y1 = std::min(static_cast<int>(image.height), y + h);
  for (int row = y0; row < y1; ++row) {
    // Pixels are four RGBA bytes, stored row after row with no padding, so a row's first painted
    // byte is at (row × width + x0) × 4.
    uint8_t* p = image.pixels.data() + (static_cast<size_t>(row) * image.width + static_cast<size_t>(x0)) * 4;
    for (int col = x0; col < x1; ++col, p += 4) {
      // The colour is read as 0xRRGGBB: red from bits 16–23, green from 8–15 and blue from 0–7.
      // Alpha is always set to 255.
      p[0] = static_cast<uint8_t>(rgb >> 16);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb);
      p[3] = 255;
    }
  }
}

// A 1920x1080 desktop screen as a capture holds one: a title bar, a side
// panel with its list, a page of text lines (words as dark bars, which the
// thumbnail's filter turns into grey, anti-aliased strokes, as it does real
// text) and a picture with a gradient and grain. Its thumbnail then has the
// size and the entropy of a real one; a flat colour would compress to almost
// nothing and make a figure about thumbnails mean nothing.
inline RgbaImage synthetic_screen(std::mt19937& rng) {
  constexpr int kW = 1920, kH = 1080;
  // A zeroed RGBA buffer of 1920 × 1080 × 4 = 8,294,400 bytes, which the page fill below covers
  // completely.
  RgbaImage screen{kW, kH, std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 4)};
  // Packs three channel values into the 0xRRGGBB form that fill_rect reads.
  const auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; };
  // About one screen in three is dark. The page, ink and side-panel colours all follow this
  // choice.
  const bool dark = rng() % 3 == 0;
  const uint32_t tint = rng() % 10;
  // A light page is tinted down by 0 to 9 levels, so pages differ slightly from screen to screen.
  const uint32_t page = dark ? rgb(30, 31, 36) : rgb(247 - tint, 247 - tint, 245 - tint);
  const uint32_t ink = dark ? rgb(216, 216, 216) : rgb(32, 33, 36);
  const uint32_t accent = rgb(40 + rng() % 120, 70 + rng() % 100, 120 + rng() % 120);
  fill_rect(screen, 0, 0, kW, kH, page);
  // The title bar is 44 pixels tall. The side panel and the text both start below it.
  fill_rect(screen, 0, 0, kW, 44, accent);
  // The side panel is 260 to 419 pixels wide. Its list rows are 14-pixel bars every 34 pixels,
  // starting at x = 24 and 60 to panel − 31 wide, so each ends at least 7 pixels inside the panel.
  const int panel = 260 + static_cast<int>(rng() % 160);
  fill_rect(screen, 0, 44, panel, kH - 44, dark ? 0x2a2c33 : 0xe9eaee);
  for (int y = 70; y < kH - 40; y += 34) fill_rect(screen, 24, y, 60 + static_cast<int>(rng() % (panel - 90)), 14, ink);
  // The picture: somewhere on the page, its size drawn per screen.
  const int pic_w = 300 + static_cast<int>(rng() % 500), pic_h = 200 + static_cast<int>(rng() % 300);
  // The modulus stays positive even in the worst case: a 419-pixel panel and a 799-pixel picture
  // still leave 1920 − 419 − 799 − 80 = 622 horizontal positions.
  const int pic_x = panel + 40 + static_cast<int>(rng() % static_cast<unsigned>(kW - panel - pic_w - 80));
  // Likewise for the top edge: a 499-pixel picture still leaves 1080 − 499 − 140 = 441 vertical
  // positions.
  const int pic_y = 90 + static_cast<int>(rng() % static_cast<unsigned>(kH - pic_h - 140));
  // Text lines of words around the picture.
  for (int y = 80; y < kH - 30; y += 26 + static_cast<int>(rng() % 3) * 6) {
    // Text starts 40 pixels right of the panel. Lines are 26, 32 or 38 pixels apart, and each ends
    // 40 to 439 pixels before the right edge.
    int x = panel + 40;
    const int end = kW - 40 - static_cast<int>(rng() % 400);
    while (x < end) {
      // Words are bars 18 to 127 pixels wide with 9-pixel gaps between them. The last word of a
      // line is cut off at the line's end.
      const int word = 18 + static_cast<int>(rng() % 110);
      // A word whose 16-pixel-tall box touches the picture is skipped but still moves x on, so the
      // text flows round the picture with gaps. About one drawn word in 17 takes the accent
      // colour.
      const bool over_picture = x + word > pic_x && x < pic_x + pic_w && y + 16 > pic_y && y < pic_y + pic_h;
      if (!over_picture) fill_rect(screen, x, y, std::min(word, end - x), 15, rng() % 17 == 0 ? accent : ink);
      x += word + 9;
    }
  }
  // Independent noise of up to ±12 levels per channel and pixel. It keeps the picture from
  // compressing the way a flat gradient would.
  std::uniform_int_distribution<int> grain(-12, 12);
  const int r0 = static_cast<int>(rng() % 200), g0 = static_cast<int>(rng() % 200), b0 = static_cast<int>(rng() % 200);
  for (int y = 0; y < pic_h; ++y) {
    // Rows are addressed from the picture's top-left corner without clipping; the position bounds
    // above keep the picture inside the screen. Only RGB is written, so alpha keeps the 255 from
    // the page fill.
    uint8_t* p = screen.pixels.data() + (static_cast<size_t>(pic_y + y) * kW + static_cast<size_t>(pic_x)) * 4;
    for (int x = 0; x < pic_w; ++x, p += 4) {
      // Shade runs from 0 at the top left to at most 108 at the bottom right. Red rises with it,
      // green rises at half the rate, and blue falls at half the rate from b0 + 55.
      const int shade = (x * 55) / pic_w + (y * 55) / pic_h;
      p[0] = static_cast<uint8_t>(std::clamp(r0 + shade + grain(rng), 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g0 + shade / 2 + grain(rng), 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(b0 + 55 - shade / 2 + grain(rng), 0, 255));
    }
  }
  return screen;
}

// The thumbnails of kThumbnailVariants different screens, each as the
// program writes one (Lanczos3 to 480x270, lossless WebP).
inline constexpr int kThumbnailVariants = 16;
inline std::vector<std::string> thumbnail_variants(uint32_t seed) {
  // A generator of its own, seeded with the same value. Drawing the variants therefore takes no
  // numbers from generate_library's row generator.
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (int i = 0; i < kThumbnailVariants; ++i) {
    // Each variant goes through the program's own thumbnail path, make_thumbnail_pixels and then
    // encode_webp. Any encode failure ends the whole process with exit code 1.
    auto webp = encode_webp(make_thumbnail_pixels(synthetic_screen(rng)));
    if (!webp) {
      std::fprintf(stderr, "thumbnail encode failed: %s\n", webp.error().message.c_str());
      std::exit(1);
    }
    out.push_back(std::move(webp->bytes));
  }
  return out;
}

}  // namespace detail

// Fills data_dir (which must hold no library yet) and prints progress.
// Every live capture but about one in a hundred gets a thumbnail file of a
// real thumbnail's size (480x270, with the content of a screen): a few
// different ones, each written once and then hard-linked, so a library of
// 100,000 captures takes no more disk for them than for a few. The pages
// fetch and decode each card's thumbnail by its own path all the same.
inline void generate_library(const std::string& data_dir, const GenerateOptions& opt) {
  // Opens db.sqlite under data_dir. On failure it prints the error and exits with 1, as every
  // failure path in this function does.
  auto opened = open_database(join_path(data_dir, "db.sqlite"));
  if (!opened) {
    std::fprintf(stderr, "open failed: %s\n", opened.error().message.c_str());
    std::exit(1);
  }
  Database& db = **opened;
  // A generated library needs no protection against power loss while it is
  // made; unsynced commits make it several times faster.
  db.exec("PRAGMA synchronous = OFF");
  // One generator drives every row decision. The number and order of draws per capture fix the
  // library a seed yields, so adding, removing or reordering a draw changes every capture after
  // it.
  std::mt19937 rng(opt.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto& en = english_words();
  const auto& ja = japanese_words();
  // The base timestamp in seconds. Capture i is placed 900 × i seconds after it; for example,
  // capture 3 is at start + 2,700.
  const int64_t start = 1600000000;
  const bool imported = opt.shape == Shape::kImported;
  // Imported files keep their old modification times: a shuffled spread
  // over about ten years, and now and then a time another file has too.
  std::vector<int64_t> times(static_cast<size_t>(opt.captures));
  for (int i = 0; i < opt.captures; ++i) times[static_cast<size_t>(i)] = start + static_cast<int64_t>(i) * 900;
  // Imports shuffle this same set of times. Then about one position in ten, never the first, takes
  // the time of a random earlier position, which creates duplicates; a copied time may itself
  // already be a copy.
  if (imported) {
    std::shuffle(times.begin(), times.end(), rng);
    for (int i = 1; i < opt.captures; ++i)
      if (unit(rng) < 0.1) times[static_cast<size_t>(i)] = times[rng() % static_cast<size_t>(i)];
  }
  // Their own random numbers: the library's rows stay the same as before for a seed.
  const std::vector<std::string> thumbs = detail::thumbnail_variants(opt.seed);
  // Holds the path of the first file written for each variant, which later captures hard-link to.
  // Stays empty until that variant is first written.
  std::vector<std::string> first_written(thumbs.size());
  // Creates the four tags. OR IGNORE lets the statement pass where they already exist, and the tag
  // step below picks tag ids 1 to 4.
  db.exec("INSERT OR IGNORE INTO tags(name) VALUES ('work'), ('personal'), ('receipts'), ('ideas')");
  for (int i = 0; i < opt.captures; ++i) {
    NewCapture c;
    char seed[32];
    // The capture index, zero-padded to eight digits: "00000007" for i = 7.
    std::snprintf(seed, sizeof seed, "%08d", i);
    // Adds 56 copies of the letter 'a' + i % 6, making a 64-character string that differs for each
    // index. For example, i = 7 gives "00000007" followed by 56 'b's.
    c.sha256 = std::string(seed) + std::string(56, 'a' + (i % 6));
    c.created_at = times[static_cast<size_t>(i)];
    c.rel_path = capture_rel_path(c.sha256, c.created_at);
    c.width = 1920;
    c.height = 1080;
    // A nominal size from 150,000 to 150,999 bytes, cycling with the index.
    c.bytes = 150000 + (i % 1000);
    // About 70 % of imported captures look like imported files: app "import" and a file name as
    // the title. The rest, and every in-time capture, get an app name and an "English - Japanese"
    // title.
    if (imported && unit(rng) < 0.7) {
      c.app_name = "import";
      c.window_title = detail::imported_file_name(rng, c.created_at);
    } else {
      c.app_name = app_names()[rng() % app_names().size()];
      c.window_title = en[rng() % en.size()] + " - " + ja[rng() % ja.size()];
    }
    // Returns the row whose id the OCR, favourite, tag and trash steps below refer to.
    auto row = insert_capture(db, data_dir, c);
    if (!row) {
      std::fprintf(stderr, "insert failed: %s\n", row.error().message.c_str());
      std::exit(1);
    }
    SidecarData side{c.sha256, c.rel_path, c.width, c.height, c.bytes, c.format, c.app_name, c.window_title,
                     std::nullopt, c.created_at};
    // The sidecar is written only when asked for, and its result is discarded. It draws no random
    // numbers, so turning it off leaves the rows unchanged.
    if (opt.sidecars) (void)write_sidecar(data_dir, sidecar_rel_path(c.rel_path), side);

    RecognizedText text;
    text.width = c.width;
    text.height = c.height;
    if (imported) {
      // Imported text becomes one TextLine per generated line, placed 30 units apart from 20.
      const auto lines = detail::imported_screen_text(rng);
      for (size_t l = 0; l < lines.size(); ++l)
        text.lines.push_back(TextLine{lines[l], 1.0f, 10.0, 20.0 + static_cast<double>(l) * 30, 600, 24});
    } else {
      // In-time text: lines_per_capture lines of 3 to 8 words each, drawn uniformly from the title
      // word lists.
      for (int l = 0; l < opt.lines_per_capture; ++l) {
        std::string line;
        // A coin toss makes each line wholly Japanese or wholly English. Japanese words are joined
        // without spaces.
        const bool japanese = (rng() % 2) == 0;
        const int words = 3 + static_cast<int>(rng() % 6);
        for (int k = 0; k < words; ++k) {
          if (k && !japanese) line += " ";
          line += japanese ? ja[rng() % ja.size()] : en[rng() % en.size()];
        }
        if (i % 5000 == 17 && l == 3) line += " " + kRareWord;
        text.lines.push_back(TextLine{line, 1.0f, 10.0, 20.0 + l * 40, 600, 30});
      }
    }
    // Stores the recognized text for the new row; on failure the bench prints the error and exits
    // with 1.
    auto stored = store_ocr_result(db, row->id, text);
    if (!stored) {
      std::fprintf(stderr, "store failed: %s\n", stored.error().message.c_str());
      std::exit(1);
    }
    // Favourite, tag and trash are separate draws, so one capture can be all three.
    if (unit(rng) < opt.favorite_share) db.exec("UPDATE captures SET favorite = 1 WHERE id = " + std::to_string(row->id));
    // Picks tag id 1 to 4. OR IGNORE keeps the statement from failing on an existing pair.
    if (unit(rng) < opt.tagged_share)
      db.exec("INSERT OR IGNORE INTO capture_tags(capture_id, tag_id) VALUES (" + std::to_string(row->id) + ", " +
              std::to_string(1 + rng() % 4) + ")");
    // A trashed capture gets deleted_at one minute after its creation and no thumbnail. Of the
    // live ones, the draw below leaves about 1 % without a thumbnail.
    if (unit(rng) < opt.trashed_share)
      db.exec("UPDATE captures SET deleted_at = " + std::to_string(c.created_at + 60) +
              " WHERE id = " + std::to_string(row->id));
    else if (unit(rng) >= 0.01) {
      // Variants are taken in index order, so capture i has the same thumbnail bytes as every
      // capture 16 places away.
      const size_t variant = static_cast<size_t>(i) % thumbs.size();
      const std::string path = join_path(data_dir, thumb_rel_path(c.sha256));
      std::error_code linked;
      // Once a variant's first file exists, later captures get a hard link to it. The parent
      // directories are made first, because the link needs them to exist.
      if (!first_written[variant].empty()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The error_code overload reports a failure in linked instead of throwing.
        std::filesystem::create_hard_link(first_written[variant], path, linked);
      }
      // The bytes are written when this is the variant's first file or the link failed. Either
      // way, this path becomes the variant's link source from here on.
      if (first_written[variant].empty() || linked) {
        detail::write_unsynced(path, thumbs[variant]);
        first_written[variant] = path;
      }
    }
    // Reports progress on stderr after every 10,000 captures.
    if ((i + 1) % 10000 == 0) std::fprintf(stderr, "generated %d / %d\n", i + 1, opt.captures);
  }
  // Copies the write-ahead log back into db.sqlite and truncates the log to zero bytes.
  db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Two timings in milliseconds, read from the same sorted set of runs.
struct Percentiles {
  double p50_ms, p95_ms;
};

// Calls fn runs times in a row, timing each call alone with the steady clock, then sorts the times
// before reading them.
inline Percentiles measure(int runs, const std::function<void()>& fn) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // Nearest-rank lookup at index floor(q × n), kept within the vector. With 10 runs, p50 is ms[5]
  // and p95 is ms[9], the slowest run.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  return {at(0.50), at(0.95)};
}

}  // namespace velmora::bench

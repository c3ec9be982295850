// Keeps the navigation target non-empty until the navigation service lands.

-- The query builder's saved statements, shared by every company: the name typed when saving (at most
-- 50 characters, one statement per name) and the text with each single quote doubled.

CREATE TABLE Scripts (
    Script_Name CODE(50) NOT NULL PRIMARY KEY,
    Script_SQL TEXT
);

-- The query builder's operators: the text offered in the operator list, the condition that follows the
-- column's name (the word Valoare stands where the searched value goes; a condition without it needs
-- no value) and the type letter of the columns it applies to (T text, N number, D date, B yes/no).
-- Quotes and date conversions belong here: the builder puts the value in as typed, dates rewritten as
-- mm-dd-yyyy.

CREATE TABLE Semne_Cautare_Selectie (
    DescSemn CODE(50) NOT NULL,
    Semn VARCHAR(200),
    SeAplicaLa CODE(1) NOT NULL,
    PRIMARY KEY (SeAplicaLa, DescSemn)
);

INSERT INTO Semne_Cautare_Selectie (DescSemn, Semn, SeAplicaLa) VALUES
    ('Egal cu', '= ''Valoare''', 'T'),
    ('Diferit de', '<> ''Valoare''', 'T'),
    ('Incepe cu', 'LIKE ''Valoare%''', 'T'),
    ('Contine', 'LIKE ''%Valoare%''', 'T'),
    ('Necompletat', 'IS NULL', 'T'),
    ('Egal cu', '= Valoare', 'N'),
    ('Diferit de', '<> Valoare', 'N'),
    ('Mai mare decat', '> Valoare', 'N'),
    ('Mai mare sau egal cu', '>= Valoare', 'N'),
    ('Mai mic decat', '< Valoare', 'N'),
    ('Mai mic sau egal cu', '<= Valoare', 'N'),
    ('Egal cu', '= qo_mdy(''Valoare'')', 'D'),
    ('Diferit de', '<> qo_mdy(''Valoare'')', 'D'),
    ('Dupa', '> qo_mdy(''Valoare'')', 'D'),
    ('Dupa sau egal cu', '>= qo_mdy(''Valoare'')', 'D'),
    ('Inainte de', '< qo_mdy(''Valoare'')', 'D'),
    ('Inainte sau egal cu', '<= qo_mdy(''Valoare'')', 'D'),
    ('Da', '<> 0', 'B'),
    ('Nu', '= 0', 'B');

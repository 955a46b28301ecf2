# Reference sums of squares for the splitting of A*B under unbalanced cells, made once
# with R 4.2.2:  Rscript make_split_reference.R   (after make_reference.R)
# The split factor inside one level of the other factor is the least-squares sum of
# squares that the split factor's levels inside that level add to the model lines not
# holding the split factor (and the other factor): for B within A = a on the
# factorial in blocks, y ~ bloco + A followed by the indicators of B's levels at A = a.
d <- read.table("factorial_blocks.csv", sep = ";", header = TRUE)
d <- d[!is.na(d$y), ]
d$bloco <- factor(d$bloco)
out <- data.frame()
split_ss <- function(label, base, other, split) {
  for (lev in sort(unique(d[[other]]))) {
    inside <- d[[other]] == lev
    x <- sapply(sort(unique(d[[split]][inside])), function(s) as.numeric(inside & d[[split]] == s))
    m0 <- lm(as.formula(base), data = d)
    m1 <- lm(update(as.formula(base), . ~ . + x), data = d)
    a <- anova(m0, m1)
    out <<- rbind(out, data.frame(split = label, level = lev, df = a$Df[2],
                                  ss = formatC(a[["Sum of Sq"]][2], digits = 17, format = "g")))
  }
}
split_ss("B_within_A", "y ~ bloco + factor(A)", "A", "B")
split_ss("A_within_B", "y ~ bloco + factor(B)", "B", "A")
write.table(out, "split_reference.tsv", sep = "\t", row.names = FALSE, quote = FALSE)
